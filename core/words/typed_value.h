// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string_view>

namespace veltral {

// A value limited to -1..1 as the window's word takes it: values above 1
// give 1, values below -1 give -1, and so does a NaN; -0.0 stays -0.0.
double LimitedToUnit(double value) noexcept;

// The value of text typed as one value, as the Value window converts it at
// every change of its text and veltral-convert --value converts each TEXT:
// "" and "-" (the start of a negative number) are no value yet and give
// nullopt; any other text is read by StrToFloat (the process-wide decimal
// separator, spaces around it ignored), which throws ConvertError for text
// that is not a number or lies beyond the range of a double ("1e400"). With
// `limitToUnit` (the window's word) the value is then LimitedToUnit.
std::optional<double> TypedValue(std::string_view text, bool limitToUnit);

}  // namespace veltral
