// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace veltral {

// Decimal digits of a finite double above zero, worked out exactly on big
// integers: slow (microseconds), for the portable number texts only.
struct ExactDigits {
    // The most digits a double's exact decimal expansion needs: 767
    // significant ones at most (the largest subnormal), and the digits of
    // the expansion end at 10^-1074.
    static constexpr int kCapacity = 800;

    // The digits, the first not zero, worth d1.d2d3... * 10^exponent10.
    // Digits past `count` (up to `length`) are zeros.
    char digits[kCapacity];
    int count = 0;
    int length = 0;
    int exponent10 = 0;
};

// The shortest digits that read back as `magnitude` (a finite double above
// zero) under round to nearest, ties to even; of several such, the nearest
// to it, and of two equally near, the even one. At most 17 digits.
void ShortestDigits(double magnitude, ExactDigits& out) noexcept;

// `magnitude` (finite, above zero) rounded to a whole multiple of
// 10^lastPosition, to nearest with exact ties to even; `lastPosition` within
// -1100..400. When it rounds to zero, `length` is 0; otherwise `length`
// digits reach down to 10^lastPosition (`count` of them written).
void RoundedDigits(double magnitude, int lastPosition, ExactDigits& out) noexcept;

// floor(log10(magnitude)) for a finite double above zero.
int DecimalExponent(double magnitude) noexcept;

}  // namespace veltral
