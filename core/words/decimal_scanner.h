// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "words/number_text.h"

namespace veltral {

// Reads one number by ParseNumber's syntax from a text handed over in pieces
// of any size, in fixed memory however long the text is, with the same
// result as ParseNumber on the whole text.
//
// The value is exact: a decimal's nearest double is decided by its sign, its
// first 800 significant digits, whether any later digit is non-zero, and its
// decimal exponent, since no double and no midpoint between two doubles has
// more than 767 significant digits. So only those are kept.
class DecimalScanner {
  public:
    explicit DecimalScanner(char separator = '.') noexcept : separator_(separator) {}

    // Takes the next characters of the text. Returns false at the first
    // character that no number can have at that point: the text is then
    // invalid whatever follows, and nothing more is taken.
    bool feed(std::string_view piece) noexcept;

    // The verdict on everything fed: Ok with `out` the nearest double (ties
    // to even; zero of the sign on underflow), Invalid, or Overflow for a
    // magnitude beyond the largest double.
    ParseStatus finish(double& out) const noexcept;

  private:
    enum class State : std::uint8_t {
        Start,
        Sign,
        Integer,
        Fraction,
        ExponentMark,
        ExponentSign,
        ExponentDigits,
        Invalid,
    };
    static constexpr std::size_t kKeptDigits = 800;

    void takeDigit(char c, bool fraction) noexcept;

    char separator_;
    State state_ = State::Start;
    bool negative_ = false;
    bool exponentNegative_ = false;
    int exponent_ = 0;  // below 5000 by the digit rule
    bool nonZeroBeyond_ = false;
    std::size_t kept_ = 0;
    // Integer digits from the first non-zero one on, and, while the integer
    // part is all zeros, the zeros after the point before the first non-zero
    // digit: together they place the point.
    std::int64_t significantIntegerDigits_ = 0;
    std::int64_t leadingFractionZeros_ = 0;
    char digits_[kKeptDigits];  // the significant digits, from the first non-zero one
};

}  // namespace veltral
