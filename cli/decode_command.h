// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <iosfwd>

#include "convert_options.h"

namespace veltral::cli {

// --decode -i FORMAT: the words of the input file written in options.format
// (values by default). Throws WordFileError, FileError.
void DecodeFile(const ConvertOptions& options, std::ostream& errors);

// --decode --value WORD...: the exact value of each word ("0x..." or
// "0b..."), one a line on standard output. Throws std::runtime_error
// "'TEXT' is not a N-bit word" at the first text that is not one, after
// printing the lines before it.
void DecodeValues(const ConvertOptions& options);

}  // namespace veltral::cli
