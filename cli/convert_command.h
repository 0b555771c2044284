// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "convert_plan.h"

namespace veltral::cli {

// Runs the plan's job. Errors are written to `errors` as one line
// "veltral-convert: ..." each, after the notes on standard error (--frac
// auto, the report, the samples that overflowed). Returns the exit code: 0
// on success, 1 on an input, output or conversion error. Never throws.
int RunConvert(const ConvertPlan& plan, std::ostream& errors);

// Prints lineOf(text) and a line feed for every text on standard output, in
// order; when lineOf throws, the lines before stay printed and the exception
// goes on.
void PrintLines(const std::vector<std::string>& texts,
                const std::function<std::string(const std::string&)>& lineOf);

}  // namespace veltral::cli
