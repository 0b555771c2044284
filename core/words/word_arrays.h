// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "words/fraction_choice.h"
#include "words/quantization_report.h"
#include "words/word_format.h"

namespace veltral {

// Whole arrays of values and words at once, for callers that hold them in
// memory (a scripting binding, programs linking the library, tests); the
// command line streams instead. A place in an array is its 0-based index.

// A value that does not fit, with OverflowMode::Error. what() names the
// place, the value and the range: "value 1.5 at index 3 does not fit in
// 16-bit sign-magnitude words with 15 fraction bits (-0.999969482421875 to
// 0.999969482421875)".
class OverflowError : public std::range_error {
  public:
    OverflowError(std::size_t index, double value, const WordFormat& format);
    std::size_t index() const noexcept { return index_; }
    double value() const noexcept { return value_; }

  private:
    std::size_t index_;
    double value_;
};

// A NaN among the values, which no word stands for: "value at index 3 is
// not a number (NaN)".
class NotANumberError : public std::domain_error {
  public:
    explicit NotANumberError(std::size_t index);
    std::size_t index() const noexcept { return index_; }

  private:
    std::size_t index_;
};

// A word outside 0 .. 2^N-1 (decoded from a signed array: outside
// -2^(N-1) .. 2^N-1): "word 65536 at index 3 is not a 16-bit word".
class WordRangeError : public std::out_of_range {
  public:
    WordRangeError(std::size_t index, std::int64_t word, const WordFormat& format);
    WordRangeError(std::size_t index, std::uint64_t word, const WordFormat& format);
    std::size_t index() const noexcept { return index_; }

  private:
    std::size_t index_;
};

// Throws NotANumberError for the first NaN of `values`.
void CheckNumbers(std::span<const double> values);

// A level outside the word's levels: "level 40000 at index 3 is not a level
// of 16-bit two's complement words (-32768 to 32767)".
class LevelRangeError : public std::out_of_range {
  public:
    LevelRangeError(std::size_t index, std::int64_t level, const WordFormat& format);
    LevelRangeError(std::size_t index, std::uint64_t level, const WordFormat& format);
    std::size_t index() const noexcept { return index_; }

  private:
    std::size_t index_;
};

// The word of every value into `words` (of values.size() elements), by
// Quantizer: exact for every double. Word is std::uint8_t, std::uint16_t,
// std::uint32_t or std::uint64_t and must hold N bits. Throws
// NotANumberError for the first NaN, and with OverflowMode::Error
// OverflowError for the first value that does not fit (a NaN before it
// wins); `words` is then filled only before that place. `format` must be
// valid().
template <typename Word>
void EncodeValues(std::span<const double> values, std::span<Word> words, const WordFormat& format,
                  RoundingMode mode, OverflowMode overflow);

// The same into a new array of 64-bit words.
std::vector<std::uint64_t> EncodeValues(std::span<const double> values, const WordFormat& format,
                                        RoundingMode mode, OverflowMode overflow);

// The signed level of the word of every value into `levels` (of
// values.size() elements): the value is level * 2^-F in every code
// (offset-binary levels are signed as two's complement's, unsigned ones
// count from 0). LevelInt is std::int8_t .. std::int64_t with at least
// format.levelBits() bits. Errors as EncodeValues.
template <typename LevelInt>
void EncodeLevels(std::span<const double> values, std::span<LevelInt> levels,
                  const WordFormat& format, RoundingMode mode, OverflowMode overflow);

// The word of every level into `words` (of levels.size() elements), the
// inverse of EncodeLevels: LevelInt is any of the 8-, 16-, 32- and 64-bit
// integer types, signed or unsigned, Word (std::uint8_t .. std::uint64_t)
// holds N bits. Level 0 gives the word of +0 (never the sign-magnitude
// word of the sign bit alone). Throws LevelRangeError for the first level
// outside the word's levels.
template <typename LevelInt, typename Word>
void WordsOfLevels(std::span<const LevelInt> levels, std::span<Word> words,
                   const WordFormat& format);

// The value of every word into `values` (of words.size() elements), by
// WordValue: exact, correctly rounded past 53 significant bits; -0.0 for
// the sign-magnitude word of a negative zero. Word is any of the 8-, 16-,
// 32- and 64-bit integer types, signed or unsigned; a signed array's
// values from -2^(N-1) to -1 are read as the N-bit two's-complement
// patterns of words (so an int16 array of q15 levels decodes as it is in
// 16-bit two's complement). Throws WordRangeError for the first word
// outside 0 .. 2^N-1 and -2^(N-1) .. -1 (never reads only its low bits).
template <typename Word>
void DecodeWords(std::span<const Word> words, std::span<double> values, const WordFormat& format);

// The same into a new array.
std::vector<double> DecodeWords(std::span<const std::uint64_t> words, const WordFormat& format);

// The N bits of every word into `patterns` (of words.size() elements), as
// DecodeWords reads them: a signed array's -2^(N-1) .. -1 their
// two's-complement patterns. Throws WordRangeError as DecodeWords.
template <typename Word>
void WordPatterns(std::span<const Word> words, std::span<std::uint64_t> patterns,
                  const WordFormat& format);

// Throws WordRangeError for the first word outside 0 .. 2^N-1 (a negative
// one included: these are words to be written); Word as for DecodeWords.
template <typename Word>
void CheckWords(std::span<const Word> words, const WordFormat& format);

// The value of the word of every value into `quantized` (of values.size()
// elements): the decoded words of EncodeValues, and its errors.
void QuantizeValues(std::span<const double> values, std::span<double> quantized,
                    const WordFormat& format, RoundingMode mode, OverflowMode overflow);

// A FractionChooser that has taken every value, each value's line its
// index. Throws NotANumberError for the first NaN.
FractionChooser ChooserOf(std::span<const double> values);

// The largest number of fraction bits with which none of `values`
// overflows in `format` (its fractionBits not read) when rounded in `mode`;
// nothing when even -64 leaves one outside the range (see FractionChooser).
// Throws NotANumberError for the first NaN.
std::optional<int> ChooseFractionBits(std::span<const double> values, const WordFormat& format,
                                      RoundingMode mode);

// The quantization figures of encoding `values`, each value's place its
// index (overflowLines() and maxErrorLine() are then indices; tokens are
// empty). Values that do not fit count as overflows in every mode, Error
// included: nothing is thrown for them. Throws NotANumberError for the
// first NaN.
QuantizationReport ReportValues(std::span<const double> values, const WordFormat& format,
                                RoundingMode mode, OverflowMode overflow);

}  // namespace veltral
