// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace veltral {

// The leading 128 bits of 5^q, high word first: T = floor(5^q / 2^s) with
// s = WidePowerOfFiveShift(q), so that 2^127 <= T < 2^128. T is 5^q / 2^s
// exactly for q = 0..55 (5^55 < 2^128); for every other q it is below
// 5^q / 2^s by less than one.
struct WidePowerOfFive {
    std::uint64_t high;
    std::uint64_t low;
};

inline constexpr int kWidePowersOfFiveLowest = -342;
inline constexpr int kWidePowersOfFiveHighest = 308;
inline constexpr int kWidePowersOfFiveCount =
    kWidePowersOfFiveHighest - kWidePowersOfFiveLowest + 1;

// Indexed by q - kWidePowersOfFiveLowest.
extern const WidePowerOfFive kWidePowersOfFive[kWidePowersOfFiveCount];

// floor(q * log2(5)) - 127 for q in the table's range: 152170 / 2^16 is
// log2(5) to within 4e-6, too little to move the floor anywhere in the range
// (the tests sweep it).
constexpr int WidePowerOfFiveShift(int q) noexcept { return ((q * 152170) >> 16) - 127; }

}  // namespace veltral
