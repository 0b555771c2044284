// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace veltral {

// The byte rules of a sample file's text, one home for each, shared by every
// reader of it; the byte-order mark is also the settings file's, and any
// text reader's that skips one.

// A byte 0x1A ends the text; nothing after it is read.
inline constexpr char kEndOfText = 0x1A;

// The first 0x1A byte of the `size` bytes at `text`, or null.
inline const char* FindEndOfText(const char* text, std::size_t size) noexcept {
    return static_cast<const char*>(std::memchr(text, kEndOfText, size));
}

// A UTF-8 byte-order mark, skipped as the file's first three bytes.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the byte-order mark that `text` begins with: 3, or 0 for a
// text that begins otherwise.
constexpr std::size_t ByteOrderMarkLength(std::string_view text) noexcept {
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Reads the first bytes of a text far enough to tell whether they are a
// byte-order mark, which short reads may bring one at a time: while the
// `filled` bytes at `text` are fewer than the mark's and all its own so far,
// calls readMore(), which appends bytes after them and gives how many, 0 at
// the end of the text (then the text is too short to hold a mark). Gives the
// mark's length, as ByteOrderMarkLength.
template <typename ReadMore>
std::size_t ReadPastByteOrderMark(const char* text, std::size_t& filled, ReadMore&& readMore) {
    while (filled < kByteOrderMark.size() &&
           kByteOrderMark.starts_with(std::string_view(text, filled))) {
        const std::size_t got = readMore();
        if (got == 0) break;
        filled += got;
    }
    return ByteOrderMarkLength(std::string_view(text, filled));
}

// Whitespace: space, tab, LF, VT, FF and CR (0x09..0x0D); every other byte
// (0x80..0xFF and control bytes included) belongs to a token. By arithmetic,
// which compilers widen to many bytes at once in a loop where a table
// lookup would stop them.
constexpr bool IsSampleSpaceByte(unsigned char c) noexcept {
    return c == 0x20 || static_cast<unsigned char>(c - 0x09) < 5;
}

namespace detail {
// Whitespace, and whitespace or the end-of-text byte, as tables.
struct SampleByteClasses {
    bool endsToken[256] = {};
    bool space[256] = {};
    constexpr SampleByteClasses() {
        for (int c = 0; c < 256; ++c) {
            space[c] = IsSampleSpaceByte(static_cast<unsigned char>(c));
            endsToken[c] = space[c] || c == kEndOfText;
        }
    }
};
inline constexpr SampleByteClasses kSampleByteClasses;
}  // namespace detail

// Whitespace, as IsSampleSpaceByte, by a table lookup.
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
