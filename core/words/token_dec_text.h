// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "words/float_chars.h"
#include "words/number_text.h"
#include "words/packed_chars.h"
#include "words/powers_of_five.h"
#include "words/significant_digits.h"
#include "words/wide_uint.h"

namespace veltral {

// The bytes after a token that PutDecTextOfToken may read (and never uses).
inline constexpr std::size_t kTokenLookahead = 24;

namespace dec_text {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;

// Each byte of `chars` kept where `keep` has it set, '0' elsewhere.
inline std::uint64_t KeepDigits(std::uint64_t chars, std::uint64_t keep) noexcept {
    return (chars & keep) | (kAsciiZeros & ~keep);
}

// The most significant digits of a token that TokenDigits reads.
inline constexpr int kMaxTokenDigits = 24;

// kMaxTokenDigits bytes set, then clear ones: read from kMaxTokenDigits - n
// on, they keep the first n digits of a token and no byte after them. A
// window into one table and no branch: the token lengths of a file vary
// from one to the next, and a branch on them would mispredict.
inline constexpr auto kDigitsKeptTable = [] {
    std::array<char, 2 * kMaxTokenDigits + 8> bytes{};
    for (int i = 0; i < kMaxTokenDigits; ++i) bytes[static_cast<std::size_t>(i)] = '\xFF';
    return bytes;
}();
inline constexpr const char* kDigitsKept = kDigitsKeptTable.data();

// The top bit of each byte of `chars` that is no decimal digit, as long as
// the bytes below it are digits (a carry or a borrow runs up only from a
// byte that is none).
inline std::uint64_t NonDigits(std::uint64_t chars) noexcept {
    return ((chars + kOnes * 0x46) | (chars - kAsciiZeros)) & (kOnes << 7);
}

// The value of the first eight digit characters of `chars` (the first in
// the low byte): the pairs of digits in every other byte, then two
// multiplications that each put two of the pairs in place at once.
inline std::uint64_t EightDigitsValue(std::uint64_t chars) noexcept {
    chars -= kAsciiZeros;
    chars = chars * 10 + (chars >> 8);  // byte 2i: digits 2i and 2i + 1
    constexpr std::uint64_t kPairs = 0x000000FF000000FFu;
    return ((chars & kPairs) * (100 + (std::uint64_t{1000000} << 32)) +
            ((chars >> 16) & kPairs) * (1 + (std::uint64_t{10000} << 32))) >>
           32;
}

// The rounded digits of the token's magnitude (see PutDecTextOfToken).
inline bool TokenDigits(double v, std::string_view token, SignificantDigits& out) noexcept {
    const char* p = token.data();
    const char* const end = p + token.size();
    if (p == end) return false;  // none at all, perhaps not even a place
    // "0." or "-0." by one comparison, else the other forms one by one. The
    // bytes read past a short token make no digits of it: the length below
    // turns it away.
    const std::uint64_t lead = LoadChars(p);
    const std::uint64_t minus = (lead & 0xFF) == '-' ? 1 : 0;
    if (((lead >> (8 * minus)) & 0xFFFF) == ('0' | '.' << 8)) [[likely]] {
        p += 2 + minus;
    } else {
        p += *p == '-' || *p == '+' ? 1 : 0;
        if (p != end && *p == '0') ++p;
        if (p == end || *p != '.') return false;
        ++p;
    }
    // The zeros after the point (the bytes past the token are no zeros of it).
    const auto zeros = static_cast<int>(std::countr_zero(LoadChars(p) ^ kAsciiZeros) / 8);
    if (zeros == 8) return false;
    const char* const significant = p + zeros;
    const std::ptrdiff_t length = end - significant;
    if (length < 1 || length > kMaxTokenDigits) return false;
    const int n = static_cast<int>(length);
    // Digits 1..8 and 9..16, '0' past the token's end; digits 17..24 are
    // only checked.
    const char* const keep = kDigitsKept + kMaxTokenDigits - n;
    const std::uint64_t first = KeepDigits(LoadChars(significant), LoadChars(keep));
    const std::uint64_t second = KeepDigits(LoadChars(significant + 8), LoadChars(keep + 8));
    const std::uint64_t rest = NonDigits(LoadChars(significant + 16)) & LoadChars(keep + 16);
    // An exponent, a second point or anything else: the whole parse decides.
    if ((NonDigits(first) | NonDigits(second) | rest) != 0) return false;

    // D, the token's first 15 digits, are v's, or v rounds to them: v lies
    // within half a unit of its last place from the token, at most 0.11 of
    // the 15th digit (and 0.012 of the decade below's at the foot of a
    // decade, where v rounds up to the token's digits). So v shows D + 1
    // exactly when its 18 digits reach D and 500 after it, that is when
    // 2X >= 2000 D + 999 for X = |v| * 10^(18 + z) (a tie at 18 digits goes
    // to the even 500). With |v| = m * 2^e, Y = floor(2X) is the integer
    // part of m * 5^(18 + z) / 2^s, s = -(e + 19 + z), below 2^62; and as
    // 2X lies within 1300 of 2000 D + 999, the low 12 bits of the
    // difference tell its sign. 2000 * 10^8 is a multiple of 2^12, so of D
    // only the last 8 digits count there.
    const std::uint64_t lastEight = (first >> 56) | (second << 8);  // digits 8..15
    const auto bits = BitCast<std::uint64_t>(v);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    // For 10^-8 <= |v| <= 1, s is 33 to 54; outside 0..63 v is not the
    // token's value.
    const int shift = 1075 - 19 - zeros - biased;
    if (shift < 0 || shift > 63) return false;
    const UInt128 scaled =
        static_cast<UInt128>((bits & kFractionMask) | kHiddenBit) * kPowersOfFive.value[18 + zeros];
    const auto twiceX = static_cast<std::uint64_t>(scaled >> shift);
    const std::uint64_t lastValue = EightDigitsValue(lastEight);
    const std::uint64_t difference = (twiceX - 2000 * lastValue - 999) & 0xFFF;
    const std::uint64_t up = difference < 0x800 ? 1 : 0;

    // Digits 8..15 plus `up`, by one addition on all eight at once: the
    // last digit in the low byte (byte order swapped), each character plus
    // 0xC6 being its value plus 0xF6. No branch on `up`, as often one as zero.
    const int exponent10 = -1 - zeros;
    const std::uint64_t biasedLow = ByteSwap64(lastEight) + kOnes * 0xC6;
    out.low = ByteSwap64(AddToBiasedDigits(biasedLow, up) - kOnes * 0xC6);
    out.high = first & 0x00FFFFFFFFFFFFFFu;
    if (biasedLow + up == 0) {  // eight nines rounded up: a carry into digits 1..7
        const std::uint64_t leading = EightDigitsValue((first << 8) | '0') + 1;
        if (leading == 10000000) {  // 15 nines: 1 and zeros, one place higher
            out.high = kAsciiZeros + 1;
            out.low = kAsciiZeros;
            out.length = 1;
            out.exponent10 = exponent10 + 1;
            return true;
        }
        out.high =
            (DecimalDigitBytes(static_cast<std::uint32_t>(leading)) >> 8) + (kAsciiZeros >> 8);
    }
    const std::uint64_t lowValues = out.low - kAsciiZeros;
    const std::uint64_t highValues = (out.high - kAsciiZeros) & (kOnes >> 8) * 0xFF;
    const int trailingZeros =
        lowValues != 0 ? std::countl_zero(lowValues) / 8 : 7 + std::countl_zero(highValues) / 8;
    out.length = 15 - trailingZeros;
    out.exponent10 = exponent10;
    return true;
}

}  // namespace dec_text

// Writes PutDecText(out, v, separator) for `v`, the value ParseNumber gives
// for `token` (with "." as the token's decimal point), and returns its end.
// A token below 1 in magnitude without an exponent ("[+-][0].ddd", up to 24
// significant digits, at most 7 zeros before them) gives the 15 digits
// itself: they are the token's first 15, plus one where v reaches their
// rounding point, which one exact comparison of v with that point tells.
// Every other token takes PutDecText. Reads up to kTokenLookahead bytes
// past the token's end, which must be readable. Inline, for the loop that
// writes a grid's lines.
inline char* PutDecTextOfToken(char* out, double v, std::string_view token,
                               char separator) noexcept {
    dec_text::SignificantDigits digits;
    if (!dec_text::TokenDigits(v, token, digits)) [[unlikely]]
        return PutDecText(out, v, separator);
    *out++ = v < 0 ? '-' : ' ';
    return dec_text::PutLaidOut(out, digits, separator);
}

}  // namespace veltral
