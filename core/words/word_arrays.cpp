// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/word_arrays.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "words/word_value.h"

namespace veltral {
namespace {

std::string AtIndex(std::size_t index) { return " at index " + std::to_string(index); }

std::string NotAWord(std::string word, std::size_t index, const WordFormat& format) {
    return "word " + word + AtIndex(index) + " is not a " + std::to_string(format.bits) +
           "-bit word";
}

std::size_t FirstNaN(std::span<const double> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) return i;
    }
    return values.size();
}

// The index of the first word outside 0 .. 2^N-1, or words.size(); with
// `patterns`, a signed Word's -2^(N-1) .. -1 (whose bits from N-1 up are all
// ones) are words too.
template <typename Word>
std::size_t FirstWordOutside(std::span<const Word> words, const WordFormat& format, bool patterns) {
    const std::uint64_t mask = format.wordMask();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto bits = static_cast<std::uint64_t>(words[i]);
        if constexpr (std::is_signed_v<Word>) {
            if (words[i] < 0) {
                if (!patterns || (bits | (mask >> 1)) != ~std::uint64_t{0}) return i;
                continue;
            }
        }
        if ((bits & ~mask) != 0) return i;
    }
    return words.size();
}

template <typename Word>
void CheckWordsIn(std::span<const Word> words, const WordFormat& format, bool patterns) {
    const std::size_t outside = FirstWordOutside(words, format, patterns);
    if (outside == words.size()) return;
    if constexpr (std::is_signed_v<Word>) {
        throw WordRangeError(outside, static_cast<std::int64_t>(words[outside]), format);
    } else {
        throw WordRangeError(outside, static_cast<std::uint64_t>(words[outside]), format);
    }
}

std::string NotALevel(std::string level, std::size_t index, const WordFormat& format) {
    return "level " + level + AtIndex(index) + " is not a level of " + LevelRangeText(format);
}

// The level of a word (in the low N bits) as a two's-complement integer
// of type LevelInt, wide enough for levelBits(); without branches, for
// loops the compiler widens.
template <WordCode Code, typename LevelInt, typename Word>
void LevelsOfWordsIn(const Word* words, LevelInt* levels, std::size_t count,
                     const WordFormat& format) noexcept {
    using Bits = std::make_unsigned_t<LevelInt>;
    const int bits = format.bits;
    const Bits top = static_cast<Bits>(Bits{1} << (bits - 1));
    const int unused = static_cast<int>(8 * sizeof(Bits)) - bits;
    for (std::size_t i = 0; i < count; ++i) {
        const auto word = static_cast<Bits>(words[i]);
        if constexpr (Code == WordCode::SignMagnitude) {
            const Bits negative = Bits{0} - static_cast<Bits>(word >> (bits - 1));  // all ones or 0
            const Bits magnitude = word & (top - 1);
            levels[i] = static_cast<LevelInt>((magnitude ^ negative) - negative);
        } else if constexpr (Code == WordCode::Unsigned) {
            levels[i] = static_cast<LevelInt>(word);
        } else {
            const Bits twos = Code == WordCode::OffsetBinary ? word ^ top : word;
            levels[i] = static_cast<LevelInt>(static_cast<Bits>(twos << unused)) >> unused;
        }
    }
}

// The widest words whose every level a double holds exactly.
constexpr int kShortWordBits = 53;

// The values of words inside 0 .. 2^N-1 for N <= kShortWordBits, each what
// WordValue gives: the level as an integer of type Level (std::int32_t for
// N < 32, std::int64_t otherwise), exact in a double, times 2^-F, exact too
// (2^-64 is far above the subnormals). One loop for each code and width,
// without branches, so that the compiler widens it; the sign-magnitude
// word of a negative zero gives -0.0 (0 times -2^-F).
template <WordCode Code, typename Level, typename Word>
void ShortWordValues(std::span<const Word> words, std::span<double> values,
                     const WordFormat& format) noexcept {
    using Bits = std::make_unsigned_t<Level>;
    const int bits = format.bits;
    const Bits top = static_cast<Bits>(Bits{1} << (bits - 1));
    const int unused = static_cast<int>(8 * sizeof(Bits)) - bits;
    const double scale = std::ldexp(1.0, -format.fractionBits);
    const double signedScales[2] = {scale, -scale};
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A signed Word's negative patterns keep their low N bits.
        auto word = static_cast<Bits>(words[i]);
        if constexpr (std::is_signed_v<Word>) word &= static_cast<Bits>(format.wordMask());
        if constexpr (Code == WordCode::SignMagnitude) {
            values[i] = static_cast<double>(static_cast<Level>(word & (top - 1))) *
                        signedScales[word >> (bits - 1)];
        } else if constexpr (Code == WordCode::Unsigned) {
            values[i] = static_cast<double>(static_cast<Level>(word)) * scale;
        } else {
            // Offset binary is two's complement with the top bit inverted;
            // the level is the word's N bits as a signed integer.
            const Bits twos = Code == WordCode::OffsetBinary ? word ^ top : word;
            const auto level = static_cast<Level>(static_cast<Bits>(twos << unused)) >> unused;
            values[i] = static_cast<double>(level) * scale;
        }
    }
}

// In 32-bit integers where the levels fit them: vector units convert those
// to doubles, 64-bit ones mostly not.
template <WordCode Code, typename Word>
void ShortWordValuesIn(std::span<const Word> words, std::span<double> values,
                       const WordFormat& format) noexcept {
    if (format.bits < 32) {
        ShortWordValues<Code, std::int32_t>(words, values, format);
    } else {
        ShortWordValues<Code, std::int64_t>(words, values, format);
    }
}

}  // namespace

OverflowError::OverflowError(std::size_t index, double value, const WordFormat& format)
    : std::range_error("value " + ShortestText(value) + AtIndex(index) + " does not fit in " +
                       WordRangeText(format)),
      index_(index),
      value_(value) {}

NotANumberError::NotANumberError(std::size_t index)
    : std::domain_error("value" + AtIndex(index) + " is not a number (NaN)"), index_(index) {}

WordRangeError::WordRangeError(std::size_t index, std::int64_t word, const WordFormat& format)
    : std::out_of_range(NotAWord(std::to_string(word), index, format)), index_(index) {}

WordRangeError::WordRangeError(std::size_t index, std::uint64_t word, const WordFormat& format)
    : std::out_of_range(NotAWord(std::to_string(word), index, format)), index_(index) {}

template <typename Word>
void EncodeValues(std::span<const double> values, std::span<Word> words, const WordFormat& format,
                  RoundingMode mode, OverflowMode overflow) {
    static_assert(std::is_unsigned_v<Word>);
    const Quantizer quantize(format, mode, overflow);
    const std::size_t stop = quantize.encode(values.data(), words.data(), values.size());
    if (stop == values.size()) return;
    if (std::isnan(values[stop])) throw NotANumberError(stop);
    // An overflow stopped it: a NaN after it would not have been seen.
    throw OverflowError(stop, values[stop], format);
}

LevelRangeError::LevelRangeError(std::size_t index, std::int64_t level, const WordFormat& format)
    : std::out_of_range(NotALevel(std::to_string(level), index, format)), index_(index) {}

LevelRangeError::LevelRangeError(std::size_t index, std::uint64_t level, const WordFormat& format)
    : std::out_of_range(NotALevel(std::to_string(level), index, format)), index_(index) {}

template <typename LevelInt>
void EncodeLevels(std::span<const double> values, std::span<LevelInt> levels,
                  const WordFormat& format, RoundingMode mode, OverflowMode overflow) {
    static_assert(std::is_signed_v<LevelInt>);
    using Word = std::make_unsigned_t<LevelInt>;
    // The words first, in the levels' own place (an integer type and its
    // unsigned twin may share it), then each made its level there.
    const std::span<Word> words(reinterpret_cast<Word*>(levels.data()), levels.size());
    EncodeValues(values, words, format, mode, overflow);
    const Word* in = words.data();
    LevelInt* out = levels.data();
    switch (format.code) {
        case WordCode::SignMagnitude:
            return LevelsOfWordsIn<WordCode::SignMagnitude>(in, out, levels.size(), format);
        case WordCode::TwosComplement:
            return LevelsOfWordsIn<WordCode::TwosComplement>(in, out, levels.size(), format);
        case WordCode::OffsetBinary:
            return LevelsOfWordsIn<WordCode::OffsetBinary>(in, out, levels.size(), format);
        case WordCode::Unsigned:
            break;
    }
    LevelsOfWordsIn<WordCode::Unsigned>(in, out, levels.size(), format);
}

template <typename LevelInt, typename Word>
void WordsOfLevels(std::span<const LevelInt> levels, std::span<Word> words,
                   const WordFormat& format) {
    const Level lowest = format.minLevel();
    const Level highest = format.maxLevel();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelInt level = levels[i];
        bool inside = false;
        Level of;
        if constexpr (std::is_signed_v<LevelInt>) {
            of = Level::of(level);
            inside = of.negative ? of.magnitude <= lowest.magnitude && lowest.negative
                                 : of.magnitude <= highest.magnitude;
            if (!inside) throw LevelRangeError(i, static_cast<std::int64_t>(level), format);
        } else {
            of = {false, static_cast<std::uint64_t>(level)};
            if (of.magnitude > highest.magnitude) {
                throw LevelRangeError(i, static_cast<std::uint64_t>(level), format);
            }
        }
        words[i] = static_cast<Word>(format.wordOf(of));
    }
}

std::vector<std::uint64_t> EncodeValues(std::span<const double> values, const WordFormat& format,
                                        RoundingMode mode, OverflowMode overflow) {
    std::vector<std::uint64_t> words(values.size());
    EncodeValues(values, std::span<std::uint64_t>(words), format, mode, overflow);
    return words;
}

template <typename Word>
void CheckWords(std::span<const Word> words, const WordFormat& format) {
    CheckWordsIn(words, format, false);
}

template <typename Word>
void WordPatterns(std::span<const Word> words, std::span<std::uint64_t> patterns,
                  const WordFormat& format) {
    CheckWordsIn(words, format, true);
    const std::uint64_t mask = format.wordMask();
    for (std::size_t i = 0; i < words.size(); ++i) {
        patterns[i] = static_cast<std::uint64_t>(words[i]) & mask;
    }
}

template <typename Word>
void DecodeWords(std::span<const Word> words, std::span<double> values, const WordFormat& format) {
    CheckWordsIn(words, format, true);
    if (format.bits > kShortWordBits) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            values[i] = WordValue(static_cast<std::uint64_t>(words[i]), format);
        }
        return;
    }
    switch (format.code) {
        case WordCode::SignMagnitude:
            return ShortWordValuesIn<WordCode::SignMagnitude>(words, values, format);
        case WordCode::TwosComplement:
            return ShortWordValuesIn<WordCode::TwosComplement>(words, values, format);
        case WordCode::OffsetBinary:
            return ShortWordValuesIn<WordCode::OffsetBinary>(words, values, format);
        case WordCode::Unsigned:
            break;
    }
    ShortWordValuesIn<WordCode::Unsigned>(words, values, format);
}

std::vector<double> DecodeWords(std::span<const std::uint64_t> words, const WordFormat& format) {
    std::vector<double> values(words.size());
    DecodeWords(words, std::span<double>(values), format);
    return values;
}

void QuantizeValues(std::span<const double> values, std::span<double> quantized,
                    const WordFormat& format, RoundingMode mode, OverflowMode overflow) {
    const Quantizer quantize(format, mode, overflow);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) throw NotANumberError(i);
        const QuantizedValue q = quantize(values[i]);
        if (q.overflowed && overflow == OverflowMode::Error) {
            throw OverflowError(i, values[i], format);
        }
        quantized[i] = LevelValue(q.level, format.fractionBits);
    }
}

void CheckNumbers(std::span<const double> values) {
    const std::size_t nan = FirstNaN(values);
    if (nan != values.size()) throw NotANumberError(nan);
}

FractionChooser ChooserOf(std::span<const double> values) {
    CheckNumbers(values);
    FractionChooser chooser;
    for (std::size_t i = 0; i < values.size(); ++i) chooser.add(values[i], i);
    return chooser;
}

std::optional<int> ChooseFractionBits(std::span<const double> values, const WordFormat& format,
                                      RoundingMode mode) {
    return ChooserOf(values).choose(format, mode);
}

QuantizationReport ReportValues(std::span<const double> values, const WordFormat& format,
                                RoundingMode mode, OverflowMode overflow) {
    CheckNumbers(values);
    const Quantizer quantize(format, mode, overflow);
    QuantizationReport report(format, mode, overflow);
    for (std::size_t i = 0; i < values.size(); ++i) {
        report.add(values[i], quantize(values[i]), i, {});
    }
    return report;
}

template void EncodeValues(std::span<const double>, std::span<std::uint8_t>, const WordFormat&,
                           RoundingMode, OverflowMode);
template void EncodeValues(std::span<const double>, std::span<std::uint16_t>, const WordFormat&,
                           RoundingMode, OverflowMode);
template void EncodeValues(std::span<const double>, std::span<std::uint32_t>, const WordFormat&,
                           RoundingMode, OverflowMode);
template void EncodeValues(std::span<const double>, std::span<std::uint64_t>, const WordFormat&,
                           RoundingMode, OverflowMode);
template void EncodeLevels(std::span<const double>, std::span<std::int8_t>, const WordFormat&,
                           RoundingMode, OverflowMode);
template void EncodeLevels(std::span<const double>, std::span<std::int16_t>, const WordFormat&,
                           RoundingMode, OverflowMode);
template void EncodeLevels(std::span<const double>, std::span<std::int32_t>, const WordFormat&,
                           RoundingMode, OverflowMode);
template void EncodeLevels(std::span<const double>, std::span<std::int64_t>, const WordFormat&,
                           RoundingMode, OverflowMode);

#define VELTRAL_WORDS_OF_LEVELS(LevelInt)                                            \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint8_t>,  \
                                const WordFormat&);                                  \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint16_t>, \
                                const WordFormat&);                                  \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint32_t>, \
                                const WordFormat&);                                  \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint64_t>, \
                                const WordFormat&);
#define VELTRAL_WORD_ARRAY_FUNCTIONS(Word)                                                  \
    template void DecodeWords(std::span<const Word>, std::span<double>, const WordFormat&); \
    template void CheckWords(std::span<const Word>, const WordFormat&);                     \
    template void WordPatterns(std::span<const Word>, std::span<std::uint64_t>,             \
                               const WordFormat&);                                          \
    VELTRAL_WORDS_OF_LEVELS(Word)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::int8_t)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::int16_t)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::int32_t)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::int64_t)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::uint8_t)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::uint16_t)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::uint32_t)
VELTRAL_WORD_ARRAY_FUNCTIONS(std::uint64_t)
#undef VELTRAL_WORD_ARRAY_FUNCTIONS
#undef VELTRAL_WORDS_OF_LEVELS

}  // namespace veltral
