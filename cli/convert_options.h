#pragma once

#include <string>
#include <vector>

#include "formats/memory_formats.h"
#include "formats/result_files.h"
#include "words/word_format.h"

namespace veltral::cli {

// What one run of veltral-convert does, as main() read it from the arguments.
struct ConvertOptions {
    enum class Job { ConvertFile, Values, All };

    Job job = Job::ConvertFile;
    WordFormat word;  // the window's 16-bit sign-magnitude word unless --bits/--frac/--code
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
    MemoryFormat format = MemoryFormat::Grid;
    bool eolGiven = false;
    LineEnd eol = LineEnd::CrLf;
    bool header = false;                      // memh, memb
    std::string arrayName;                    // c; "" derives it from the input's name
    ByteOrder byteOrder = ByteOrder::Little;  // ihex
    bool stats = false;                       // the quantization report on standard error
    bool stderrIsTerminal = false;            // a progress line for long inputs
    std::string input = "-";                  // "-" is standard input
    std::string output;                       // "" is standard output
    std::vector<std::string> values;
};

}  // namespace veltral::cli
