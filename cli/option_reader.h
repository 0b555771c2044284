// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "option_declaration.h"

namespace veltral::cli {

// Reads `arguments` (without the program's name) by the GNU conventions
// that getopt_long defines, over the options of `table`: "--name=value" and
// "--name value", "-fVALUE" and "-f VALUE", short options together ("-qj4"),
// unambiguous abbreviations of long names ("--bit 12"), options anywhere
// among the operands, "--" ending the options, "-" an operand. Calls
// option(index in table, argument) for each option, its argument "" when it
// takes none, and operand(text) for each operand, in the order given, as
// long as they return true.
//
// Returns "" when every argument was read or a callback stopped, otherwise
// the usage error of the first argument that is wrong: "unknown option
// '--frob'", "unknown option '-x'", "ambiguous option '--c': --code, --c-type
// or --chunk-size" (the candidates in table order), "--help takes no
// argument", or the declaration's `missing` text when an argument is
// missing. getopt_long prints nothing itself. Not reentrant: getopt_long
// keeps its state in globals, reset at each call; call it on one thread at
// a time.
std::string ReadOptions(const std::vector<std::string>& arguments,
                        std::span<const OptionDeclaration> table,
                        const std::function<bool(std::size_t, const std::string&)>& option,
                        const std::function<bool(const std::string&)>& operand);

}  // namespace veltral::cli
