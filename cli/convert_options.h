// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

#include "convert_plan.h"

namespace veltral::cli {

// The outcome of reading the arguments: a plan to run, a request for the
// help or the version, or a usage error with its message (without the
// "veltral-convert: " in front).
struct CommandLine {
    enum class Kind { Run, Help, Version, UsageError };

    Kind kind = Kind::Run;
    ConvertPlan plan;     // for Run
    std::string message;  // for UsageError
};

// Reads the arguments (without the program's name) by the GNU conventions
// (ReadOptions) over the option table (ConvertOptionTable): every option
// and its value, then the checks of the options given, in the table's
// order, then those of which options go together (MakeConvertPlan). A
// usage error names the first fault found. "-h"/"--help" and
// "-V"/"--version" win wherever they stand, unless an argument before them
// was already wrong. Not reentrant (ReadOptions).
CommandLine ParseConvertOptions(const std::vector<std::string>& arguments,
                                const Terminals& terminals = {});

}  // namespace veltral::cli
