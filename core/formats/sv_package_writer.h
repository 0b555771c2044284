// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace veltral {

// True when `name` is a SystemVerilog simple identifier (a letter or "_",
// then letters, digits, "_" and "$") that is not a keyword of IEEE 1800.
bool IsSvIdentifier(std::string_view name);

// The SystemVerilog array name for a sample file: NameStem of it,
// "samples_" before a leading digit, "_" after a keyword; "samples" for ""
// or "-".
std::string SvArrayNameFor(std::string_view sampleFileName);

}  // namespace veltral
