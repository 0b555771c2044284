// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace veltral {

// The byte rules of a sample file's text, shared by every reader of it.

// A byte 0x1A ends the text; nothing after it is read.
inline constexpr char kEndOfText = 0x1A;
// A UTF-8 byte-order mark, skipped as the file's first three bytes.
inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

namespace detail {
// The six whitespace bytes, and the end-of-text byte, as a table.
struct SampleByteClasses {
    bool endsToken[256] = {};
    bool space[256] = {};
    constexpr SampleByteClasses() {
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
            space[static_cast<unsigned char>(c)] = true;
            endsToken[static_cast<unsigned char>(c)] = true;
        }
        endsToken[static_cast<unsigned char>(kEndOfText)] = true;
    }
};
inline constexpr SampleByteClasses kSampleByteClasses;
}  // namespace detail

// Whitespace: space, tab, LF, VT, FF and CR; every other byte (0x80..0xFF
// and control bytes included) belongs to a token.
constexpr bool IsSampleSpace(char c) noexcept {
    return detail::kSampleByteClasses.space[static_cast<unsigned char>(c)];
}

// Whitespace or the end-of-text byte.
constexpr bool EndsSampleToken(char c) noexcept {
    return detail::kSampleByteClasses.endsToken[static_cast<unsigned char>(c)];
}

// The first byte from `p` on that ends a token (EndsSampleToken), or `end`.
// Eight bytes at a time while none of them is below 0x21, the range that
// holds every byte ending a token; a word with such a byte is looked at
// from that byte on.
inline const char* SampleTokenEnd(const char* p, const char* end) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighBits = 0x8080808080808080u;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The lowest byte flagged here is exactly the first one below 0x21.
            const std::uint64_t low = (word - 0x21 * kOnes) & ~word & kHighBits;
            if (low != 0) {
                p += std::countr_zero(low) / 8;
                break;
            }
            p += 8;
        }
    }
    while (p < end && !EndsSampleToken(*p)) ++p;
    return p;
}

}  // namespace veltral
