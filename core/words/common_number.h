// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "words/decimal_to_double.h"
#include "words/packed_chars.h"

namespace veltral {
namespace common_number {

inline constexpr std::uint64_t kZeros = 0x3030303030303030u;  // eight '0'

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// A byte of LoadChars's word per character: the high bit of each byte that
// is not a decimal digit. Exact for every byte up to the first such one,
// which is all that is read of it (a borrow or carry only runs upward, from
// that byte on).
inline std::uint64_t NonDigitBits(std::uint64_t chars) noexcept {
    return ((chars + 0x4646464646464646u) | (chars - kZeros)) & 0x8080808080808080u;
}

// The value of eight digit values, one a byte, the first the most
// significant. First the pairs, 10 * d + the next d, in bytes 0, 2, 4 and 6
// (P0..P3); then one product puts P0 * 10^6 + P2 * 100 in bits 32..63 and
// another P1 * 10^4 + P3 (the low halves of both stay below 2^32).
inline std::uint64_t EightDigitsValue(std::uint64_t digits) noexcept {
    const std::uint64_t pairs = digits * 10 + (digits >> 8);
    constexpr std::uint64_t kLanes = 0x000000FF000000FFu;
    return ((pairs & kLanes) * (100 + (std::uint64_t{1000000} << 32)) +
            ((pairs >> 16) & kLanes) * (1 + (std::uint64_t{10000} << 32))) >>
           32;
}

inline constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,     10000,
                                                 100000, 1000000, 10000000, 100000000};

// The value of the digits before the first other byte of `chars` (whose
// bits NonDigitBits gave, not 0), moved to the top bytes: "000ddddd".
inline std::uint64_t LeadingDigitsValue(std::uint64_t chars, int count) noexcept {
    return EightDigitsValue((chars - kZeros) << (64 - 8 * count));
}

// Takes the decimal digits from `p` on into `w` (w * 10 + digit each,
// wrapping beyond 64 bits) and returns the end of them. The first sixteen
// at once, or the fewer before another byte, where sixteen bytes are left
// before `end`, the rest one at a time: the fraction of a sample mostly
// holds 15 to 17 digits.
VELTRAL_INLINE_ALWAYS const char* TakeDigits(const char* p, const char* end,
                                             std::uint64_t& w) noexcept {
    if (end - p >= 16) {
        const std::uint64_t first = LoadChars(p);
        const std::uint64_t firstOthers = NonDigitBits(first);
        if (firstOthers != 0) {
            const int count = std::countr_zero(firstOthers) / 8;
            if (count == 0) return p;
            w = w * kPowersOfTen[count] + LeadingDigitsValue(first, count);
            return p + count;
        }
        const std::uint64_t second = LoadChars(p + 8);
        const std::uint64_t secondOthers = NonDigitBits(second);
        w = w * 100000000u + EightDigitsValue(first - kZeros);
        if (secondOthers != 0) {
            const int count = std::countr_zero(secondOthers) / 8;
            if (count == 0) return p + 8;
            w = w * kPowersOfTen[count] + LeadingDigitsValue(second, count);
            return p + 8 + count;
        }
        w = w * 100000000u + EightDigitsValue(second - kZeros);
        p += 16;
    }
    for (; p != end && IsDigit(*p); ++p) w = w * 10 + static_cast<std::uint64_t>(*p - '0');
    return p;
}

}  // namespace common_number

// The fast way to the common number at the start of [begin, end), with "."
// as the separator: a sign, digits with at most one point among them, at
// most 19 of them significant (leading zeros do not count), and an exponent
// of at most three digits, whose sign and digits may be missing ("1e" is 1).
// Returns the end of that number and sets `out` to its nearest double (ties
// to even; a zero keeps its sign); when the text's token ends right there,
// `out` is what ParseNumber gives for the token. Returns nullptr for
// everything else, which ParseNumber decides: other forms and characters,
// longer mantissas and exponents, values that are subnormal, underflow or
// overflow, and the rare ones that lie too close to a midpoint between two
// doubles for DecimalToDouble. Never throws.
//
// Three exponent digits always satisfy ParseNumber's digit rule (the first
// two make less than 500). Inline: it runs for every sample of a file.
VELTRAL_INLINE_ALWAYS const char* ReadCommonNumber(const char* begin, const char* end,
                                                   double& out) noexcept {
    using common_number::IsDigit;
    using common_number::TakeDigits;
    const char* p = begin;
    if (p == end) return nullptr;
    const bool negative = *p == '-';
    p += negative || *p == '+' ? 1 : 0;
    const char* const first = p;
    // The integer part mostly holds one digit, and then the point.
    std::uint64_t w = 0;
    bool point = false;
    if (end - p >= 2 && IsDigit(p[0]) && p[1] == '.') {
        w = static_cast<std::uint64_t>(*p++ - '0');
        point = true;
    } else {
        for (; p != end && IsDigit(*p); ++p) w = w * 10 + static_cast<std::uint64_t>(*p - '0');
        point = p != end && *p == '.';
    }
    std::int64_t exponent = 0;
    std::ptrdiff_t digits = p - first;
    if (point) {
        const char* const fraction = ++p;
        p = TakeDigits(p, end, w);
        exponent = fraction - p;
        digits -= exponent;
    }
    if (digits == 0) return nullptr;  // no digit: a lone point, or not a number
    if (p != end && (*p | 0x20) == 'e') {
        ++p;
        const bool exponentNegative = p != end && *p == '-';
        p += p != end && (exponentNegative || *p == '+') ? 1 : 0;
        int value = 0;
        for (int taken = 0; p != end && IsDigit(*p); ++p, ++taken) {
            if (taken == 3) return nullptr;
            value = value * 10 + (*p - '0');
        }
        exponent += exponentNegative ? -value : value;
    }
    if (digits > 19) {
        // Leading zeros (and the point among them) add nothing to w.
        for (const char* z = first; z != p && (*z == '0' || *z == '.'); ++z) digits -= *z == '0';
        if (digits > 19) return nullptr;
    }
    if (w == 0) {
        out = negative ? -0.0 : 0.0;
        return p;
    }
    return DecimalToDouble(w, exponent, negative, out) ? p : nullptr;
}

}  // namespace veltral
