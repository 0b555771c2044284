#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "words/word_format.h"

namespace veltral {

// Whole arrays of values and words at once, for callers that hold them in
// memory (a scripting binding, tests); the command line streams instead.

// A value that does not fit, with OverflowMode::Error: `index` is its place.
class OverflowError : public std::range_error {
  public:
    OverflowError(std::size_t index, double value);
    std::size_t index() const noexcept { return index_; }
    double value() const noexcept { return value_; }

  private:
    std::size_t index_;
    double value_;
};

// The word of every value, by Quantizer (exact for every double). With
// OverflowMode::Error the first value that does not fit throws
// OverflowError. `format` must be valid().
std::vector<std::uint64_t> EncodeValues(std::span<const double> values, const WordFormat& format,
                                        RoundingMode mode, OverflowMode overflow);

// The value of every word (WordValue: exact, correctly rounded past 53
// significant bits). Only the low N bits of each word are read.
std::vector<double> DecodeWords(std::span<const std::uint64_t> words, const WordFormat& format);

// The largest number of fraction bits with which none of `values`
// overflows in `format` (its fractionBits not read) when rounded in `mode`;
// nothing when none does (see FractionChooser).
std::optional<int> ChooseFractionBits(std::span<const double> values, const WordFormat& format,
                                      RoundingMode mode);

}  // namespace veltral
