// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "words/packed_chars.h"
#include "words/wide_uint.h"

// Text read eight bytes at a time (a word of LoadChars, the first byte in
// the low lane): how many of the eight, from the first, belong to a field.
// Each class below is exact in every lane, so the count is exact whatever
// the bytes after the field hold. The build option
// VELTRAL_PORTABLE_ARITHMETIC sets VELTRAL_USE_WIDE_TEXT to 0, so that a test
// build reads the same fields a byte at a time.
#ifndef VELTRAL_USE_WIDE_TEXT
#define VELTRAL_USE_WIDE_TEXT 1
#endif

namespace veltral::wide_text {

inline constexpr bool kEnabled = VELTRAL_USE_WIDE_TEXT != 0;

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHigh = kOnes << 7;

// 0x80 in each lane whose byte is not zero.
constexpr std::uint64_t NonZeroLanes(std::uint64_t x) noexcept {
    return (((x & ~kHigh) + ~kHigh) | x) & kHigh;
}
// 0x80 in each lane whose byte is `c`.
constexpr std::uint64_t LanesOf(std::uint64_t x, unsigned char c) noexcept {
    return ~NonZeroLanes(x ^ (kOnes * c)) & kHigh;
}
// 0x80 in each lane whose byte's low seven bits are at least `n` (n at most
// 0x80): each lane's high bit set first, so no lane borrows from the next.
constexpr std::uint64_t LowBitsAtLeast(std::uint64_t x, unsigned char n) noexcept {
    return ((x | kHigh) - kOnes * n) & kHigh;
}
// 0x80 in each lane whose byte is below 0x80 and in [lo, hi].
constexpr std::uint64_t LanesIn(std::uint64_t x, unsigned char lo, unsigned char hi) noexcept {
    return LowBitsAtLeast(x, lo) & ~LowBitsAtLeast(x, static_cast<unsigned char>(hi + 1)) & ~x &
           kHigh;
}

// The lanes before the first one flagged in `outside` (8 when none is).
constexpr int LanesBefore(std::uint64_t outside) noexcept { return std::countr_zero(outside) / 8; }

// The lanes [0, count) of a word, all bits set; none for a count below 1.
constexpr std::uint64_t FirstLanes(std::ptrdiff_t count) noexcept {
    if (count <= 0) return 0;
    return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// 0x80 in each lane that is not a byte of text: white space and the
// control bytes, 0x00 to 0x20 and 0x7F.
constexpr std::uint64_t NonTextLanes(std::uint64_t x) noexcept {
    return (~LowBitsAtLeast(x, 0x21) & ~x & kHigh) | LanesOf(x, 0x7F);
}
// Of the bytes of text: those at the start.
constexpr int TextBytes(std::uint64_t x) noexcept { return LanesBefore(NonTextLanes(x)); }
// Of spaces, tabs and CRs: those at the start.
constexpr int Blanks(std::uint64_t x) noexcept {
    return LanesBefore(~(LanesOf(x, ' ') | LanesOf(x, '\t') | LanesOf(x, '\r')) & kHigh);
}
// Of binary digits '0' and '1': those at the start.
constexpr int BinaryDigits(std::uint64_t x) noexcept {
    return LanesBefore(~(LanesOf(x, '0') | LanesOf(x, '1')) & kHigh);
}
// True when lanes [0, count) all hold '0' or '1'.
constexpr bool AllBinaryDigits(std::uint64_t x, std::ptrdiff_t count) noexcept {
    return (((x & ~kOnes) ^ (kOnes * '0')) & FirstLanes(count)) == 0;
}
// The value of the eight binary digits of `x` (all '0' or '1'), the first
// the highest bit: each lane's low bit gathered by one product.
constexpr std::uint64_t BinaryValue(std::uint64_t x) noexcept {
    return ((x & kOnes) * 0x8040201008040201u) >> 56;
}

// 0x80 in each lane holding a letter 'a'..'f' or 'A'..'F'.
constexpr std::uint64_t HexLetterLanes(std::uint64_t x) noexcept {
    return LanesIn(x | (kOnes * 0x20), 'a', 'f') & ~x & kHigh;
}
// Of hexadecimal digits, either case: those at the start.
constexpr int HexDigits(std::uint64_t x) noexcept {
    return LanesBefore(~(LanesIn(x, '0', '9') | HexLetterLanes(x)) & kHigh);
}
// The value of the first `count` (1..8) hexadecimal digits of `x`, the
// first the highest: each digit's value put in its lane, then the lanes'
// nibbles gathered in reverse order.
constexpr std::uint64_t HexValue(std::uint64_t x, int count) noexcept {
    const std::uint64_t values = (x & (kOnes * 0x0F)) + (HexLetterLanes(x) >> 7) * 9;
    std::uint64_t v = ByteSwap64(values);  // the first digit in the high lane
    v = (v | (v >> 4)) & 0x00FF00FF00FF00FFu;
    v = (v | (v >> 8)) & 0x0000FFFF0000FFFFu;
    v = (v | (v >> 16)) & 0x00000000FFFFFFFFu;
    return v >> (4 * (8 - count));
}

}  // namespace veltral::wide_text
