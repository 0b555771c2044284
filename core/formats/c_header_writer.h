// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace veltral {

// True when `name` is a C identifier that is not a keyword of C or C++.
bool IsCIdentifier(std::string_view name);

// The C array name for a sample file: NameStem of it, "samples_" before a
// leading digit, "_" after a keyword; "samples" for "" or "-".
// "/d/lowpass-fir.dat" gives "lowpass_fir".
std::string CArrayNameFor(std::string_view sampleFileName);

}  // namespace veltral
