// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <iosfwd>

#include "convert_plan.h"

namespace veltral::cli {

// --decode -i FORMAT: the words of the input file written in the plan's
// output (values by default). Throws WordFileError, FileError.
void DecodeFile(const ConvertPlan& plan, std::ostream& errors);

// --decode --value WORD...: the exact value of each word ("0x..." or
// "0b..."), one a line on standard output. Throws std::runtime_error
// "'TEXT' is not a N-bit word" at the first text that is not one, after
// printing the lines before it.
void DecodeValues(const ConvertPlan& plan);

}  // namespace veltral::cli
