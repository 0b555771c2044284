// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace veltral {

// True when `name` is a VHDL basic identifier (a letter, then letters,
// digits and single underscores, not ending in one) that is not a reserved
// word of VHDL-2008, in any case; NAME_pkg and NAME_t are then identifiers
// too.
bool IsVhdlIdentifier(std::string_view name);

// The VHDL array name for a sample file: NameStem of it with runs of "_"
// made one and "_" trimmed from both ends, "samples_" before a leading digit
// or a reserved word; "samples" when nothing is left.
std::string VhdlArrayNameFor(std::string_view sampleFileName);

}  // namespace veltral
