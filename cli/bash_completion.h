// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <span>
#include <string>

#include "option_declaration.h"

namespace veltral::cli {

// The bash completion of veltral-convert for the options of `table`: a
// script that defines the function _veltral_convert and registers it with
// `complete -F` for the command. It completes option names (long ones by
// their abbreviations too), the words after the options that take words
// (-f, -m, --code, ...: "--format memh", "--format=memh", "-fmemh"), file
// names after those that take files and for the operands, and nothing
// after the options whose argument is a number or a text. It reads the
// words typed before the cursor as getopt_long does: an option's argument
// is not an option, and after "--" every word is a file.
std::string BashCompletion(std::span<const OptionDeclaration> table);

}  // namespace veltral::cli
