// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "words/float_chars.h"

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

// The table's words, two for each q from kWidePowersOfFiveLowest up: the
// high word, then the low. Where the build reads numbers with fast_float,
// they are fast_float's table of the same powers (one copy of its 10 KiB is
// enough in the page); elsewhere our own (wide_powers_of_five.cpp).
extern const std::uint64_t* const kWidePowersOfFiveWords;

#if VELTRAL_HAVE_FAST_FLOAT && !VELTRAL_USE_STD_FROM_CHARS
#define VELTRAL_WIDE_POWERS_OF_FAST_FLOAT 1
#else
#define VELTRAL_WIDE_POWERS_OF_FAST_FLOAT 0
#endif

// The entry for q, kWidePowersOfFiveLowest <= q <= kWidePowersOfFiveHighest.
inline WidePowerOfFive WidePowerOfFiveAt(int q) noexcept {
    const std::uint64_t* words = kWidePowersOfFiveWords + 2 * (q - kWidePowersOfFiveLowest);
#if VELTRAL_WIDE_POWERS_OF_FAST_FLOAT
    // fast_float rounds 5^-27..5^-1 up: one above the truncated entry in the
    // low word, which is not zero there (the tests check every entry).
    return {words[0], words[1] - (q >= -27 && q < 0 ? 1u : 0u)};
#else
    return {words[0], words[1]};
#endif
}

// floor(q * log2(5)) - 127 for q in the table's range: 152170 / 2^16 is
// log2(5) to within 4e-6, too little to move the floor anywhere in the range
// (the tests sweep it).
constexpr int WidePowerOfFiveShift(int q) noexcept { return ((q * 152170) >> 16) - 127; }

}  // namespace veltral
