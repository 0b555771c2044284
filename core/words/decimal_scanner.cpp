// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/decimal_scanner.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "words/float_chars.h"

namespace veltral {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond these decimal exponents of the leading digit a value is out of a
// double's range whatever its digits: above 10^310 it overflows, below
// 10^-400 it is far under half the smallest subnormal (about 2.5e-324).
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -400;

}  // namespace

void DecimalScanner::takeDigit(char c, bool fraction) noexcept {
    if (kept_ == 0 && c == '0') {  // a leading zero only places the point
        if (fraction) ++leadingFractionZeros_;
        return;
    }
    if (!fraction) ++significantIntegerDigits_;
    if (kept_ < kKeptDigits) {
        digits_[kept_++] = c;
    } else if (c != '0') {
        nonZeroBeyond_ = true;
    }
}

bool DecimalScanner::feed(std::string_view piece) noexcept {
    for (const char c : piece) {
        switch (state_) {
            case State::Start:
                if (c == '+' || c == '-') {
                    negative_ = c == '-';
                    state_ = State::Sign;
                    continue;
                }
                [[fallthrough]];
            case State::Sign:
                if (IsDigit(c)) {
                    takeDigit(c, false);
                    state_ = State::Integer;
                } else if (c == separator_) {
                    state_ = State::Fraction;
                } else {
                    state_ = State::Invalid;
                }
                break;
            case State::Integer:
                if (IsDigit(c)) {
                    takeDigit(c, false);
                } else if (c == separator_) {
                    state_ = State::Fraction;
                } else if (c == 'e' || c == 'E') {
                    state_ = State::ExponentMark;
                } else {
                    state_ = State::Invalid;
                }
                break;
            case State::Fraction:
                if (IsDigit(c)) {
                    takeDigit(c, true);
                } else if (c == 'e' || c == 'E') {
                    state_ = State::ExponentMark;
                } else {
                    state_ = State::Invalid;
                }
                break;
            case State::ExponentMark:
                if (c == '+' || c == '-') {
                    exponentNegative_ = c == '-';
                    state_ = State::ExponentSign;
                    continue;
                }
                [[fallthrough]];
            case State::ExponentSign:
            case State::ExponentDigits:
                // Digits are taken while the exponent so far is below 500.
                if (IsDigit(c) && exponent_ < 500) {
                    exponent_ = exponent_ * 10 + (c - '0');
                    state_ = State::ExponentDigits;
                } else {
                    state_ = State::Invalid;
                }
                break;
            case State::Invalid:
                return false;
        }
        if (state_ == State::Invalid) return false;
    }
    return true;
}

ParseStatus DecimalScanner::finish(double& out) const noexcept {
    if (state_ == State::Start || state_ == State::Sign || state_ == State::Invalid) {
        return ParseStatus::Invalid;
    }
    const double zero = negative_ ? -0.0 : 0.0;
    if (kept_ == 0) {  // no non-zero digit, or a lone point
        out = zero;
        return ParseStatus::Ok;
    }
    const std::int64_t leading = (significantIntegerDigits_ > 0 ? significantIntegerDigits_ - 1
                                                                : -(leadingFractionZeros_ + 1)) +
                                 (exponentNegative_ ? -exponent_ : exponent_);
    if (leading > kOverflowExponent) return ParseStatus::Overflow;
    if (leading < kUnderflowExponent) {
        out = zero;
        return ParseStatus::Ok;
    }
    // "[-]d.ddd[1]e<leading>": a non-zero digit beyond the kept ones stands
    // as a final 1, which keeps the text on the same side of every midpoint.
    char text[kKeptDigits + 32];
    char* end = text;
    if (negative_) *end++ = '-';
    *end++ = digits_[0];
    if (kept_ > 1) {
        *end++ = '.';
        std::memcpy(end, digits_ + 1, kept_ - 1);
        end += kept_ - 1;
        if (nonZeroBeyond_) *end++ = '1';
    }
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, leading).ptr;
    double value = 0.0;
    const std::from_chars_result result = FromChars(text, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (leading >= 0) return ParseStatus::Overflow;
        out = zero;
        return ParseStatus::Ok;
    }
    if (result.ec != std::errc()) return ParseStatus::Invalid;  // never: the text is well formed
    out = value;
    return ParseStatus::Ok;
}

}  // namespace veltral
