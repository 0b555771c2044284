// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "words/wide_uint.h"

namespace veltral {

// Up to eight characters in a word, the first in the low byte whatever the
// byte order of the machine, so that a line's pieces are put together in
// registers and stored whole: stored a byte at a time and then read back as
// words, they would stall every line.
inline std::uint64_t LoadChars(const char* in) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, in, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = ByteSwap64(word);
    return word;
}

// Stores all eight bytes of `chars` at `out`.
inline void StoreChars(char* out, std::uint64_t chars) noexcept {
    if constexpr (std::endian::native == std::endian::big) chars = ByteSwap64(chars);
    std::memcpy(out, &chars, sizeof chars);
}

// Up to eight decimal digits held as their values plus 0xF6 each (a 9 is
// 0xFF), the last in the low byte, plus `one` (0 or 1): the carry runs
// through the nines by itself, and a byte that carried out, the only zero
// byte as every other is at least 0xF6, becomes the 0xF6 of a zero. All
// eight nines plus one give eight zeros, the carry out of the word lost.
inline std::uint64_t AddToBiasedDigits(std::uint64_t biased, std::uint64_t one) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t sum = biased + one;
    const std::uint64_t carried = (sum - kOnes) & ~sum & (kOnes << 7);
    return sum | (carried >> 7) * 0xF6;
}

// The four upper-case hexadecimal digits of the low 16 bits of `word`, most
// significant first, in the low four bytes; by arithmetic on all four at
// once, no table.
inline std::uint64_t FourHexDigitChars(std::uint64_t word) noexcept {
    const std::uint64_t n = word & 0xFFFF;
    std::uint64_t digits =
        (n >> 12) | (((n >> 8) & 0xF) << 8) | (((n >> 4) & 0xF) << 16) | ((n & 0xF) << 24);
    const std::uint64_t letters = ((digits + 0x06060606u) >> 4) & 0x01010101u;  // nibble >= 10
    return digits + 0x30303030u + letters * 7;  // '0'..'9', 'A'..'F'
}

// The eight upper-case hexadecimal digits of the low 32 bits of `word`,
// most significant first, the first in the low byte; by arithmetic on all
// eight at once. Its last k digits are the word shifted right by
// 8 * (8 - k).
inline std::uint64_t EightHexDigitChars(std::uint64_t word) noexcept {
    // Nibble i into byte i, then the bytes reversed.
    std::uint64_t nibbles = word & 0xFFFFFFFFu;
    nibbles = (nibbles | (nibbles << 16)) & 0x0000FFFF0000FFFFu;
    nibbles = (nibbles | (nibbles << 8)) & 0x00FF00FF00FF00FFu;
    nibbles = (nibbles | (nibbles << 4)) & 0x0F0F0F0F0F0F0F0Fu;
    const std::uint64_t digits = ByteSwap64(nibbles);
    const std::uint64_t letters = ((digits + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    return digits + 0x3030303030303030u + letters * 7;  // '0'..'9', 'A'..'F'
}

// The eight binary digits of each byte value, most significant bit first,
// as a word of LoadChars: lane i holds bit 7 - i of the byte as '0' or '1'.
// A table of 2 KiB that stays in the first-level cache while a file's
// lines are written, one load where arithmetic takes seven steps.
inline constexpr auto kEightBinaryDigits = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t byte = 0; byte < 256; ++byte) {
        std::uint64_t chars = 0;
        for (int i = 0; i < 8; ++i)
            chars |= (std::uint64_t{'0'} + ((byte >> (7 - i)) & 1)) << (8 * i);
        table[static_cast<std::size_t>(byte)] = chars;
    }
    return table;
}();

// The eight binary digits of the low byte of `byte`, most significant bit
// first.
inline std::uint64_t EightBinaryDigitChars(std::uint64_t byte) noexcept {
    return kEightBinaryDigits[byte & 0xFF];
}

}  // namespace veltral
