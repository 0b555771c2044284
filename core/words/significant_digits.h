// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "words/packed_chars.h"
#include "words/word_text.h"

// The significant digits of a DEC text and their layout, shared by the text
// of a value and the text read off a token. Inline: they run for every line
// of a grid.
namespace veltral::dec_text {

inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
inline constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;

// `word` with `c` put in at character `at` (1..7), the characters from
// there on one place later and the last one dropped.
inline std::uint64_t InsertChar(std::uint64_t word, int at, char c) noexcept {
    const std::uint64_t before = (std::uint64_t{1} << (8 * at)) - 1;
    return (word & before) | (std::uint64_t{static_cast<unsigned char>(c)} << (8 * at)) |
           ((word & ~before) << 8);
}

// The eight decimal digits of n < 10^8 as values 0..9, the most significant
// in the low byte: split into halves of four, quarters of two, single digits,
// every lane at once, each quotient by a multiplication that is exact for
// the lane's range (n / 10^4 for n < 4.9e8, x / 100 for x < 43690, x / 10
// for x < 170).
inline std::uint64_t DecimalDigitBytes(std::uint32_t n) noexcept {
    const std::uint64_t high4 = (std::uint64_t{n} * 109951163u) >> 40;
    const std::uint64_t fours = high4 | ((n - high4 * 10000) << 32);
    const std::uint64_t high2 = ((fours * 10486) >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t twos = high2 | ((fours - high2 * 100) << 16);
    const std::uint64_t high1 = ((twos * 103) >> 10) & 0x000F000F000F000Fu;
    return high1 | ((twos - high1 * 10) << 8);
}

// The rounded significant digits of a non-zero magnitude, all 15 of them
// (trailing zeros are characters too): the first 7 in bytes 0..6 of `high`,
// the other 8 in `low`, in the order of LoadChars; `length` the number
// before the trailing zeros; worth 0.d1d2... * 10^(exponent10 + 1).
struct SignificantDigits {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    int length = 0;
    int exponent10 = 0;
};

// The digits in fixed notation when the rounded magnitude lies in
// [0.0001, 1e15), otherwise as d[.ddd]E[-]x. Writes up to 17 characters
// beyond `out` whatever the length, and returns the end of the text.
inline char* PutLaidOut(char* out, const SignificantDigits& d, char separator) noexcept {
    const int e = d.exponent10 + 1;  // 10^(e-1) <= rounded |v| < 10^e
    const int length = d.length;
    if (e >= -3 && e <= 0) {  // "0.", -e zeros, the digits
        StoreChars(out, InsertChar(kAsciiZeros, 1, separator));
        char* digits = out + 2 - e;
        StoreChars(digits, d.high);
        StoreChars(digits + 7, d.low);
        return digits + length;
    }
    if (e >= 1 && e <= 15 && length <= e) {  // an integer, zeros included
        StoreChars(out, d.high);
        StoreChars(out + 7, d.low);
        return out + e;
    }
    // The separator after the first `at` digits.
    const int at = e >= 1 && e <= 15 ? e : 1;
    if (at <= 7) {
        StoreChars(out, InsertChar(d.high, at, separator));
        StoreChars(out + 8, d.low);
    } else {
        StoreChars(out, d.high);
        StoreChars(out + 7, InsertChar(d.low, at - 7, separator));
        out[15] = static_cast<char>(d.low >> 56);
    }
    char* end = out + (length > at ? length + 1 : at);
    if (at == e) return end;
    *end++ = 'E';
    const int shown = e - 1;
    if (shown < 0) *end++ = '-';
    return PutDecimal(end, static_cast<std::uint64_t>(shown < 0 ? -shown : shown));
}

}  // namespace veltral::dec_text
