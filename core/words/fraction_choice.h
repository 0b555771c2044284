// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>

#include "words/word_format.h"

namespace veltral {

// Chooses the number of fraction bits from the values themselves: the
// largest F with which none of them overflows. Fed one value at a time, in
// constant memory: a rounded level only grows with the value, so the
// smallest and the largest value decide.
class FractionChooser {
  public:
    // One more value (finite; a NaN is ignored), of line `line`.
    void add(double value, std::size_t line) noexcept;

    // Takes in the values that follow this one's, whose lines were counted
    // from the `lineOffset` lines before them.
    void merge(const FractionChooser& later, std::size_t lineOffset) noexcept;

    // The largest F in -64..128 (WordFormat's kMinFractionBits to
    // kMaxFractionBits) with which no value added so far overflows in
    // `format` (its fractionBits is not read) when rounded in `mode`: beyond
    // the word's defaultFractionBits() for small values; that default when
    // no value was added or all are zero; nothing when even F = -64 leaves
    // a value outside the range.
    std::optional<int> choose(const WordFormat& format, RoundingMode mode) const noexcept;

    // The value of largest magnitude (the first of equal ones) and its line;
    // 0 and 0 without values.
    double largestMagnitude() const noexcept { return largestMagnitude_; }
    std::size_t largestMagnitudeLine() const noexcept { return largestLine_; }

  private:
    bool any_ = false;
    double lowest_ = 0.0;
    double highest_ = 0.0;
    double largestMagnitude_ = 0.0;
    std::size_t largestLine_ = 0;
};

}  // namespace veltral
