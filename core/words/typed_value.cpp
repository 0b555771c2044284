// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/typed_value.h"

#include "words/number_text.h"

namespace veltral {

double LimitedToUnit(double value) noexcept {
    if (value > 1.0) return 1.0;
    if (!(value >= -1.0)) return -1.0;  // a NaN too
    return value;
}

std::optional<double> TypedValue(std::string_view text, bool limitToUnit) {
    if (text.empty() || text == "-") return std::nullopt;
    const double value = StrToFloat(text);
    return limitToUnit ? LimitedToUnit(value) : value;
}

}  // namespace veltral
