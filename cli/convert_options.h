// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

#include "engine/engine_options.h"
#include "formats/memory_formats.h"
#include "words/word_format.h"

namespace veltral::cli {

// What one run of veltral-convert does, as ParseConvertOptions read it from
// the arguments.
struct ConvertOptions {
    enum class Job { ConvertFile, Values, All, DecodeFile, DecodeValues };

    Job job = Job::ConvertFile;
    WordFormat word;            // the window's 16-bit sign-magnitude word unless --bits/--frac/--code
    bool autoFraction = false;  // --frac auto: word.fractionBits is chosen from the samples
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
    MemoryFormat format = MemoryFormat::Grid;  // the output's (decoding: values unless -f)
    MemoryFormat inputFormat = MemoryFormat::Hex;  // decoding: the words' file
    bool eolGiven = false;
    LineEnd eol = LineEnd::CrLf;
    bool header = false;                      // memh, memb
    std::string arrayName;                    // c, vhdl, sv; "" derives it from the input's name
    ByteOrder byteOrder = ByteOrder::Little;  // ihex, written or read
    Radix radix = Radix::Hex;                 // coe, coe-fir, mif
    CType cType = CType::Unsigned;            // c
    bool stats = false;                       // the quantization report on standard error
    bool quiet = false;                       // no line on the samples that overflowed
    bool stderrIsTerminal = false;            // a progress line for long inputs
    bool stdinIsTerminal = false;             // typed input: converted line by line, on one thread
    int threads = DefaultThreadCount();       // -j
    std::size_t chunkBytes = EngineOptions::kDefaultChunkBytes;  // --chunk-size, for tests
    std::string input = "-";                  // "-" is standard input
    std::string output;                       // "" is standard output
    std::vector<std::string> values;          // --value texts
};

// The outcome of reading the arguments: a job to run, a request for the help
// or the version, or a usage error with its message (without the
// "veltral-convert: " in front).
struct CommandLine {
    enum class Kind { Run, Help, Version, UsageError };

    Kind kind = Kind::Run;
    ConvertOptions options;  // for Run
    std::string message;     // for UsageError
};

// Reads the arguments (without the program's name). Every option and its
// value, the checks of which options go together, the ranges of --bits and
// --frac, the names after --name: a usage error names the first fault
// found. "-h"/"--help" and "--version" win wherever they stand, unless an
// earlier argument was already wrong. stderrIsTerminal and stdinIsTerminal
// are left false.
CommandLine ParseConvertOptions(const std::vector<std::string>& arguments);

}  // namespace veltral::cli
