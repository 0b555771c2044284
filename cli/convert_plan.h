// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

#include "convert_choices.h"
#include "engine/engine_options.h"
#include "formats/memory_formats.h"
#include "words/word_format.h"

namespace veltral::cli {

// Which of the standard streams are terminals.
struct Terminals {
    bool standardInput = false;  // typed input: converted line by line, on one thread
    bool standardError = false;  // a progress line for long inputs
};

// One file a run writes.
struct OutputPlan {
    std::string file;  // "" is standard output
    MemoryLayout layout;
    // Standard output stays empty until every value is known to fit
    // (--overflow error, converting) or, for I/Q pairs, to have its Q: the
    // words wait in a spool.
    bool holdUntilAllFit = false;
};

// What one run of veltral-convert does, made once from the arguments
// (MakeConvertPlan) and run as it stands (RunConvert).
struct ConvertPlan {
    enum class Job { ConvertFile, Values, All, DecodeFile, DecodeValues, Response };

    Job job = Job::ConvertFile;
    // The input: the samples, or (decoding) the words' file in inputFormat,
    // "-" for standard input.
    std::string input = "-";
    MemoryFormat inputFormat = MemoryFormat::Hex;
    ByteOrder inputByteOrder = ByteOrder::Little;  // -i ihex
    // The words and how samples become them; with chooseFraction (--frac
    // auto) the fraction bits are chosen from a first reading of the
    // samples (useFractionBits).
    WordFormat word;
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
    bool chooseFraction = false;
    // --complex: the samples (or the words) are I/Q pairs.
    ComplexLayout complex = ComplexLayout::None;
    // ConvertFile, DecodeFile and Response write `output` (Response its
    // lines); All the three result files.
    OutputPlan output;
    std::vector<OutputPlan> resultFiles;
    std::vector<std::string> values;  // Values, DecodeValues: the typed texts
    std::size_t responsePoints = 0;   // Response: N, for N + 1 points
    EngineOptions engine;
    std::string spoolFolder;  // where waiting words, and a pipe read twice, are kept
    // On standard error: the report after the output, the line on the
    // samples that overflowed (unless quiet), a progress line.
    bool stats = false;
    bool quiet = false;
    bool progress = false;

    // The fraction bits chosen for --frac auto, in the word and in every
    // file's layout.
    void useFractionBits(int bits);
};

// The plan of the run that `choices` ask for, into `plan`; "" or the usage
// error of options that do not go together.
std::string MakeConvertPlan(const ConvertChoices& choices, const Terminals& terminals,
                            ConvertPlan& plan);

}  // namespace veltral::cli
