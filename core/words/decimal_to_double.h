// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

#include "words/float_chars.h"
#include "words/wide_powers_of_five.h"
#include "words/wide_uint.h"

// The common number is read inside the loops that scan a file's samples;
// called, its steps would cost a tenth more than all of their own work.
#if VELTRAL_USE_BUILTINS
#define VELTRAL_INLINE_ALWAYS inline __attribute__((always_inline))
#else
#define VELTRAL_INLINE_ALWAYS inline
#endif

namespace veltral {

namespace decimal_to_double {

// The bits of the double nearest to (top * 2^128 + below) * 2^scale, ties
// to even, for top >= 2^62 and 0 <= below < 2^128, of which only whether it
// is zero is given; false when that double is not a normal one.
inline bool RoundTopWord(std::uint64_t top, bool belowNonZero, int scale,
                         std::uint64_t& bits) noexcept {
    // The top word holds 63 or 64 bits: the mantissa's 53, then the
    // rounding bit.
    const int shift = 10 + static_cast<int>(top >> 63);
    std::uint64_t mantissa = top >> shift;
    const std::uint64_t rest = top & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // mantissa * 2^(shift + 128 + scale) before rounding, with
    // 2^52 <= mantissa < 2^53. Below the normal range fewer bits are kept.
    int biased = shift + 128 + scale + 1075;
    if (biased <= 0) return false;
    // Up when above the half, or on it with an odd mantissa (ties to even).
    mantissa += rest > half || (rest == half && (belowNonZero || (mantissa & 1) != 0)) ? 1 : 0;
    if (mantissa >> 53 != 0) {  // rounded up to the next power of two
        mantissa >>= 1;
        ++biased;
    }
    if (biased >= 2047) return false;
    bits = (static_cast<std::uint64_t>(biased) << 52) | (mantissa & ((std::uint64_t{1} << 52) - 1));
    return true;
}

}  // namespace decimal_to_double

// The nearest double to w * 10^q (ties to even) by integer arithmetic
// alone (the Eisel-Lemire step), for w in 1..2^64-1 and any q. Returns true
// and sets `out` (negated when `negative`) when the leading 128 bits of 5^q
// decide it; false, leaving `out` alone, when the decimal lies too close to a
// midpoint between two doubles for them, when q is beyond the table, and
// when the value is subnormal, underflows or overflows: those the exact path
// decides. Never wrong when it returns true.
//
// v = w * 5^q * 2^q, and 5^q = (T + d) * 2^s with T the table's entry,
// 0 <= d < 1 (d = 0 for q = 0..55). With w shifted left until its top bit is
// set (by lz), P = w * T is a 192-bit integer and X = w * (T + d), a real in
// [P, P + w), is v / 2^(s + q - lz); X = P when d = 0. Rounding to nearest
// is monotone: X rounds as P and P + w do when they round alike, and they
// do unless P + w lies close above a midpoint that P lies below.
VELTRAL_INLINE_ALWAYS bool EiselLemireToDouble(std::uint64_t w, std::int64_t q, bool negative,
                                               double& out) noexcept {
    using decimal_to_double::RoundTopWord;
    if (q < kWidePowersOfFiveLowest || q > kWidePowersOfFiveHighest) return false;
    const int power = static_cast<int>(q);
    const int lz = std::countl_zero(w);
    w <<= lz;
    const WidePowerOfFive t = WidePowerOfFiveAt(power);
    const int scale = WidePowerOfFiveShift(power) + power - lz;
    const UInt128 upper = static_cast<UInt128>(w) * t.high;
    auto top = static_cast<std::uint64_t>(upper >> 64);
    // P = upper * 2^64 + w * T's low word < upper * 2^64 + 2^128, so the
    // top word of P and of P + w is that of `upper` or one more. Unless
    // d = 0, X's bits below its top word are not all zero (X > P), and only
    // bits 9 and up of the top word decide the rounding: the low product
    // only counts when a carry could reach them.
    bool belowNonZero = true;
    const bool exact = power >= 0 && power <= 55;
    std::uint64_t bits = 0;
    if (exact || (top & 0x1FF) == 0x1FF) {
        const UInt128 lower = static_cast<UInt128>(w) * t.low;
        // P in the words top, middle, bottom.
        const auto bottom = static_cast<std::uint64_t>(lower);
        const std::uint64_t middle =
            static_cast<std::uint64_t>(upper) + static_cast<std::uint64_t>(lower >> 64);
        top += middle < static_cast<std::uint64_t>(upper) ? 1u : 0u;
        if (exact) {
            belowNonZero = (middle | bottom) != 0;
        } else if (middle == ~std::uint64_t{0} && bottom + w < bottom) {
            // P + w has the next top word: both ends rounded.
            std::uint64_t above = 0;
            if (!RoundTopWord(top, true, scale, bits) ||
                !RoundTopWord(top + 1, bottom + w != 0, scale, above) || above != bits) {
                return false;
            }
            out = BitCast<double>(bits | static_cast<std::uint64_t>(negative) << 63);
            return true;
        }
    }
    if (!RoundTopWord(top, belowNonZero, scale, bits)) return false;
    out = BitCast<double>(bits | static_cast<std::uint64_t>(negative) << 63);
    return true;
}

// The powers of ten that a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The nearest double to (negative ? -1 : 1) * w * 10^q, ties to even, for
// w in 1..2^64-1: by one correctly rounded multiplication or division where
// w and 10^|q| are doubles exactly (w <= 2^53, |q| <= 22, and the compiler
// evaluates doubles as doubles), otherwise by EiselLemireToDouble. Returns
// false where that leaves the value undecided.
VELTRAL_INLINE_ALWAYS bool DecimalToDouble(std::uint64_t w, std::int64_t q, bool negative,
                                           double& out) noexcept {
#if FLT_EVAL_METHOD == 0
    if (w <= std::uint64_t{1} << 53 && q >= -22 && q <= 22) {
        const auto exact = static_cast<double>(w);
        const double magnitude =
            q < 0 ? exact / kExactPowersOfTen[-q] : exact * kExactPowersOfTen[q];
        out = negative ? -magnitude : magnitude;
        return true;
    }
#endif
    return EiselLemireToDouble(w, q, negative, out);
}

}  // namespace veltral
