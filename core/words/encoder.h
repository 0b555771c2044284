// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cmath>
#include <string>

#include "words/limit_mode.h"

namespace veltral {

// A code word is 16 bits held in an int: bit 15 the sign (1 = negative),
// bits 14..0 the magnitude in units of 2^-15 (0..32767).
inline constexpr int kSignBit = 0x8000;
inline constexpr int kMaxMagnitude = 32767;

// The largest magnitude a value is limited to before encoding: the double
// nearest to 0.9999999 (bit pattern 0x3FEFFFFFCA501ACB).
inline constexpr double kMagnitudeLimit = 0.9999999;

namespace detail {
// |value| limited to kMagnitudeLimit, in units of 2^-15 (exact: it only
// shifts the exponent); a NaN gives 0, so that no caller can ever reach an
// undefined float-to-int conversion. `limited` is set when |value| >= 1.
inline double LimitedUnits(double value, bool& limited) noexcept {
    if (std::isnan(value)) return 0.0;
    const double m = std::fabs(value);
    if (m >= 1.0) {
        limited = true;
        return kMagnitudeLimit * 32768.0;
    }
    return m * 32768.0;
}
inline int WithSign(double value, int magnitude) noexcept {
    return value < 0.0 ? -magnitude : magnitude;
}
// RoundCode's magnitude; `limited` is set when it is held at 32767 (the
// value rounds to 2^15 units or more).
inline int RoundedMagnitude(double value, bool& limited) noexcept {
    // units lies in 0..32767.99: converting to int truncates, which for a
    // value >= 0 is the floor, without a call or a rounding-mode change.
    // A magnitude of 1 or more is limited to one that rounds up to 2^15.
    bool atLimit = false;
    const double units = LimitedUnits(value, atLimit);
    const int whole = static_cast<int>(units);
    const double fraction = units - whole;  // exact: removes the leading digits
    const int magnitude = whole + (fraction >= 0.5 ? 1 : 0);
    limited = magnitude > kMaxMagnitude;
    return limited ? kMaxMagnitude : magnitude;
}
}  // namespace detail

// Signed magnitude of `value` in rounding mode, -32767..32767.
// m = |value|, limited to kMagnitudeLimit when m >= 1 (infinities included);
// the magnitude is floor(m * 32768) plus one when the fraction left over is at
// least one half (ties away from zero), never above 32767. The result carries
// the value's sign; -0.0 and every negative value whose magnitude encodes to 0
// give 0. Exact for every double; a NaN gives 0. Never throws. Inline, so
// that a loop over millions of samples pays no call for each.
inline int RoundCode(double value) noexcept {
    bool limited = false;
    return detail::WithSign(value, detail::RoundedMagnitude(value, limited));
}

// Signed magnitude of `value` in truncation mode, -32767..32767:
// floor(m * 32768) with the value's sign, m limited as in RoundCode.
// Exact for every double; a NaN gives 0. Never throws.
inline int TruncCode(double value) noexcept {
    bool limited = false;
    return detail::WithSign(value, static_cast<int>(detail::LimitedUnits(value, limited)));
}

// RoundCode or TruncCode by mode.
inline int EncodeMagnitude(double value, LimitMode mode) noexcept {
    return mode == LimitMode::Round ? RoundCode(value) : TruncCode(value);
}

// EncodeMagnitude, and whether the value lay beyond the word: its magnitude
// was held at 32767 (a magnitude of 1 or more; in rounding also one that
// rounds up to 2^15 units). These are the values whose words saturate.
inline int EncodeMagnitude(double value, LimitMode mode, bool& saturated) noexcept {
    saturated = false;
    const int magnitude = mode == LimitMode::Round
                              ? detail::RoundedMagnitude(value, saturated)
                              : static_cast<int>(detail::LimitedUnits(value, saturated));
    return detail::WithSign(value, magnitude);
}

// The code word of a signed magnitude r: r itself when r >= 0, otherwise
// |r| with bit 15 set. A magnitude of 0 is always 0x0000, never 0x8000.
constexpr int CodeWord(int signedMagnitude) noexcept {
    return signedMagnitude >= 0 ? signedMagnitude : (-signedMagnitude) | kSignBit;
}

// The code word of `value` in `mode`: 0x0000..0x7FFF for values >= 0 (and
// for negative values whose magnitude encodes to 0), 0x8001..0xFFFF otherwise.
inline int EncodeWord(double value, LimitMode mode) noexcept {
    return CodeWord(EncodeMagnitude(value, mode));
}

// The 16 binary digits of a code word, most significant bit first, without
// a terminating zero. Only the low 16 bits of `codeWord` are used.
using BinaryDigits = std::array<char, 16>;
BinaryDigits BinDigits(int codeWord) noexcept;

// The binary text of a code word (0..0xFFFF): exactly 16 characters "0"/"1",
// most significant bit first, so a word with bit 15 set begins with "1".
std::string BinText(int codeWord);

// The hex text of a code word: "0x" and four upper-case hexadecimal digits
// with leading zeros, as printf's "0x%04X" gives for 0..0xFFFF.
std::string HexText(int codeWord);

}  // namespace veltral
