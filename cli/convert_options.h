#pragma once

#include <string>
#include <vector>

#include "limit_mode.h"
#include "result_files.h"

namespace veltral::cli {

enum class OutputFormat { Grid, Hex, Bin, Table };

// What one run of veltral-convert does, as main() read it from the arguments.
struct ConvertOptions {
    enum class Job { ConvertFile, Values, All };

    Job job = Job::ConvertFile;
    LimitMode mode = LimitMode::Round;
    OutputFormat format = OutputFormat::Grid;
    bool eolGiven = false;
    LineEnd eol = LineEnd::CrLf;
    std::string input = "-";   // "-" is standard input
    std::string output;        // "" is standard output
    std::vector<std::string> values;
};

}  // namespace veltral::cli
