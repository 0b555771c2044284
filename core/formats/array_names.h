// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

#include "formats/memory_formats.h"

namespace veltral {

// The names of the arrays that c, vhdl and sv files hold (HasArrayName),
// each by its language's rules, told where its writer is.

// True when `name` may name the array of `format`: a C identifier that is not
// a keyword of C or C++; a VHDL basic identifier that is not a reserved word
// and from which NAME_pkg and NAME_t are identifiers too; a SystemVerilog
// identifier that is not a keyword.
bool IsArrayName(MemoryFormat format, std::string_view name);

// What IsArrayName asks for, for messages: "a C identifier",
// "a VHDL identifier" or "a SystemVerilog identifier".
std::string_view ArrayNameRule(MemoryFormat format) noexcept;

// The array name for a sample file in `format` (see CArrayNameFor,
// VhdlArrayNameFor, SvArrayNameFor); "samples" for "" or "-".
std::string ArrayNameFor(MemoryFormat format, std::string_view sampleFileName);

// The sample file's name without folder and extension, every byte other
// than an ASCII letter, digit or "_" turned into "_"; "" for "" or "-".
std::string NameStem(std::string_view sampleFileName);

}  // namespace veltral
