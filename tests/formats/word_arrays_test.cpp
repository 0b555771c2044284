// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Whole arrays: the quantizer's short path for arrays against its value
// path, the array functions' errors, the report of an array, and word files
// written from arrays of every integer type.
#include "words/word_arrays.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "every_word_choice.h"
#include "formats/memory_formats.h"
#include "formats/word_files.h"
#include "known_report.h"
#include "temp_folder.h"
#include "words/float_chars.h"
#include "words/word_value.h"

namespace veltral {
namespace {

using testing::kCodes;
using testing::kModes;

// Values that try every branch of a word: levels and ties near zero and at
// both ends of the range, a hair either side of each, zeros of both signs,
// the short path's limit 2^53 (in units), far beyond the range, infinities
// and values of every magnitude at random.
std::vector<double> Probes(const WordFormat& format) {
    const double unit = std::ldexp(1.0, -format.fractionBits);
    const double top = LevelValue(format.maxLevel(), format.fractionBits);
    const double bottom = LevelValue(format.minLevel(), format.fractionBits);
    std::vector<double> centres = {0.0, unit, 2 * unit, 3 * unit, top, bottom, top / 3, bottom / 3};
    for (const double units : {0x1p52, 0x1p53, 0x1p54}) centres.push_back(units * unit);
    std::vector<double> values = {-0.0, 5e-324, -5e-324, 1e300, -1e300, HUGE_VAL, -HUGE_VAL};
    for (const double centre : centres) {
        for (const double offset : {0.0, 0.5, -0.5, 0.25, 1.0, -1.0}) {
            for (const double sign : {1.0, -1.0}) {
                const double x = sign * (centre + offset * unit);
                values.insert(values.end(),
                              {x, std::nextafter(x, HUGE_VAL), std::nextafter(x, -HUGE_VAL)});
            }
        }
    }
    std::mt19937_64 random(static_cast<std::uint64_t>(format.bits * 131 + format.fractionBits));
    std::uniform_real_distribution<double> exponent(-8.0, 4.0);
    for (int i = 0; i < 400; ++i) {
        const double magnitude = std::exp2(exponent(random)) * top;
        values.push_back((random() & 1) ? magnitude : -magnitude);
    }
    return values;
}

template <typename Word>
void ExpectArrayPathMatches(const WordFormat& format, RoundingMode mode, OverflowMode overflow,
                            const std::vector<double>& values) {
    const Quantizer quantize(format, mode, overflow);
    std::vector<Word> words(values.size());
    const std::size_t stop = quantize.encode(values.data(), words.data(), values.size());
    std::size_t expectedStop = values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QuantizedValue q = quantize(values[i]);
        if (q.overflowed && overflow == OverflowMode::Error) {
            expectedStop = i;
            break;
        }
        ASSERT_EQ(words[i], static_cast<Word>(q.word))
            << DescribeQuantization(format, mode, overflow) << ": value " << values[i] << " in a "
            << sizeof(Word) << "-byte word";
    }
    EXPECT_EQ(stop, expectedStop) << DescribeQuantization(format, mode, overflow);
}

TEST(Quantizer, ArrayPathGivesEachValuesWordInEveryModeCodeAndWidth) {
    const int sizes[] = {2, 5, 8, 9, 15, 16, 17, 24, 31, 32, 33, 52, 53, 54, 63, 64};
    for (const int bits : sizes) {
        for (const WordCode code : kCodes) {
            const int most = WordFormat{bits, 0, code}.defaultFractionBits();
            for (const int frac : {most, most / 2, 0, most + 9, WordFormat::kMaxFractionBits, -7,
                                   WordFormat::kMinFractionBits}) {
                const WordFormat format{bits, frac, code};
                const std::vector<double> values = Probes(format);
                for (const RoundingMode mode : kModes) {
                    for (const OverflowMode overflow :
                         {OverflowMode::Saturate, OverflowMode::Wrap}) {
                        if (bits <= 8)
                            ExpectArrayPathMatches<std::uint8_t>(format, mode, overflow, values);
                        if (bits <= 16)
                            ExpectArrayPathMatches<std::uint16_t>(format, mode, overflow, values);
                        if (bits <= 32)
                            ExpectArrayPathMatches<std::uint32_t>(format, mode, overflow, values);
                        ExpectArrayPathMatches<std::uint64_t>(format, mode, overflow, values);
                    }
                    // Error stops at the first value out of range; the words
                    // before it are those of saturation.
                    std::vector<double> inRange = {0.5 * LevelValue(format.maxLevel(), frac),
                                                   LevelValue(format.minLevel(), frac)};
                    inRange.push_back(3.0 * LevelValue(format.maxLevel(), frac) + 1.0);
                    ExpectArrayPathMatches<std::uint64_t>(format, mode, OverflowMode::Error,
                                                          inRange);
                    ExpectArrayPathMatches<std::uint64_t>(format, mode, OverflowMode::Error,
                                                          values);
                }
            }
        }
    }
}

// The signed level of the word of each value, as the quantizer gives it,
// in the narrowest type that holds every level and in the widest; and the
// words of those levels are the words of the values.
template <typename LevelInt>
void ExpectLevelsOfValues(const WordFormat& format, RoundingMode mode,
                          const std::vector<double>& values) {
    const Quantizer quantize(format, mode, OverflowMode::Saturate);
    std::vector<LevelInt> levels(values.size());
    EncodeLevels(std::span<const double>(values), std::span<LevelInt>(levels), format, mode,
                 OverflowMode::Saturate);
    std::vector<std::uint64_t> words(values.size());
    WordsOfLevels(std::span<const LevelInt>(levels), std::span<std::uint64_t>(words), format);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QuantizedValue q = quantize(values[i]);
        const std::int64_t want =
            q.level.negative ? static_cast<std::int64_t>(std::uint64_t{0} - q.level.magnitude)
                             : static_cast<std::int64_t>(q.level.magnitude);
        ASSERT_EQ(static_cast<std::int64_t>(levels[i]), want)
            << DescribeWords(format) << ": value " << values[i];
        ASSERT_EQ(words[i], q.word) << DescribeWords(format) << ": value " << values[i];
    }
}

TEST(WordArrays, LevelsOfEveryCodeAndWidth) {
    for (const int bits : {2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64}) {
        for (const WordCode code : kCodes) {
            const WordFormat word{bits, 0, code};
            if (word.levelBits() > 64) continue;  // no signed type holds them
            for (const int frac : {word.defaultFractionBits(), 0, bits + 5, -3}) {
                const WordFormat format{bits, frac, code};
                const std::vector<double> values = Probes(format);
                for (const RoundingMode mode : {RoundingMode::Round, RoundingMode::Floor}) {
                    const int levelBits = format.levelBits();
                    if (levelBits <= 8) ExpectLevelsOfValues<std::int8_t>(format, mode, values);
                    if (levelBits <= 16) ExpectLevelsOfValues<std::int16_t>(format, mode, values);
                    if (levelBits <= 32) ExpectLevelsOfValues<std::int32_t>(format, mode, values);
                    ExpectLevelsOfValues<std::int64_t>(format, mode, values);
                }
            }
        }
    }
}

TEST(WordArrays, LevelsOutsideTheWordAreRefused) {
    const auto message = [](auto levels, const WordFormat& format) {
        std::vector<std::uint64_t> words(levels.size());
        try {
            WordsOfLevels(std::span<const typename decltype(levels)::value_type>(levels),
                          std::span<std::uint64_t>(words), format);
        } catch (const LevelRangeError& e) {
            return std::string(e.what()) + " @" + std::to_string(e.index());
        }
        return std::string();
    };
    const WordFormat sm8{8, 7, WordCode::SignMagnitude};
    const WordFormat us8{8, 8, WordCode::Unsigned};
    EXPECT_EQ(message(std::vector<std::int8_t>{127, -127}, sm8), "");
    EXPECT_EQ(
        message(std::vector<std::int8_t>{0, -128}, sm8),
        "level -128 at index 1 is not a level of 8-bit sign-magnitude words (-127 to 127) @1");
    EXPECT_EQ(message(std::vector<std::int16_t>{255, 256}, us8),
              "level 256 at index 1 is not a level of 8-bit unsigned words (0 to 255) @1");
    EXPECT_EQ(message(std::vector<std::int16_t>{-1}, us8),
              "level -1 at index 0 is not a level of 8-bit unsigned words (0 to 255) @0");
    EXPECT_EQ(message(std::vector<std::uint64_t>{~0ull}, WordFormat{64, 0, WordCode::Unsigned}),
              "");
    EXPECT_EQ(
        message(std::vector<std::uint64_t>{1ull << 63},
                WordFormat{64, 0, WordCode::TwosComplement}),
        "level 9223372036854775808 at index 0 is not a level of 64-bit two's complement words "
        "(-9223372036854775808 to 9223372036854775807) @0");
    EXPECT_EQ(message(std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()},
                      WordFormat{64, 0, WordCode::OffsetBinary}),
              "");
}

TEST(Quantizer, ArrayPathStopsAtTheFirstNaN) {
    const Quantizer quantize(WordFormat{}, RoundingMode::Round, OverflowMode::Saturate);
    const double values[] = {0.25, -0.5, std::numeric_limits<double>::quiet_NaN(), 0.125};
    std::uint16_t words[4] = {};
    EXPECT_EQ(quantize.encode(values, words, 4), 2u);
    EXPECT_EQ(words[0], 0x2000);
    EXPECT_EQ(words[1], 0xC000);
}

struct ArrayErrorCase {
    const char* name;
    std::vector<double> values;
    OverflowMode overflow;
    const char* message;  // "" when nothing is thrown
};

TEST(WordArrays, EncodingErrorsNameTheFirstPlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ArrayErrorCase cases[] = {
        {"overflow",
         {0.5, -0.25, 1.5, 2.0},
         OverflowMode::Error,
         "value 1.5 at index 2 does not fit in 16-bit sign-magnitude words with 15 fraction bits "
         "(-0.999969482421875 to 0.999969482421875)"},
        {"minus infinity",
         {-HUGE_VAL},
         OverflowMode::Error,
         "value -inf at index 0 does not fit in 16-bit sign-magnitude words with 15 fraction bits "
         "(-0.999969482421875 to 0.999969482421875)"},
        {"NaN", {0.5, nan}, OverflowMode::Saturate, "value at index 1 is not a number (NaN)"},
        {"NaN before an overflow",
         {nan, 7.0},
         OverflowMode::Error,
         "value at index 0 is not a number (NaN)"},
        {"overflow before a NaN",
         {7.0, nan},
         OverflowMode::Error,
         "value 7 at index 0 does not fit in 16-bit sign-magnitude words with 15 fraction bits "
         "(-0.999969482421875 to 0.999969482421875)"},
        {"saturation", {7.0, -7.0}, OverflowMode::Saturate, ""},
    };
    for (const ArrayErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string encodeMessage;
        std::string quantizeMessage;
        try {
            EncodeValues(c.values, WordFormat{}, RoundingMode::Round, c.overflow);
        } catch (const std::exception& e) {
            encodeMessage = e.what();
        }
        std::vector<double> quantized(c.values.size());
        try {
            QuantizeValues(c.values, quantized, WordFormat{}, RoundingMode::Round, c.overflow);
        } catch (const std::exception& e) {
            quantizeMessage = e.what();
        }
        EXPECT_EQ(encodeMessage, c.message);
        EXPECT_EQ(quantizeMessage, c.message);
    }
    try {
        EncodeValues(std::vector<double>{0.0, 0.0, -3.0}, WordFormat{}, RoundingMode::Round,
                     OverflowMode::Error);
        FAIL() << "no overflow";
    } catch (const OverflowError& e) {
        EXPECT_EQ(e.index(), 2u);
        EXPECT_EQ(e.value(), -3.0);
    }
    EXPECT_THROW(
        ChooseFractionBits(std::vector<double>{1.0, nan}, WordFormat{}, RoundingMode::Round),
        NotANumberError);
    EXPECT_THROW(ReportValues(std::vector<double>{nan}, WordFormat{}, RoundingMode::Round,
                              OverflowMode::Error),
                 NotANumberError);
}

TEST(WordArrays, QuantizedValuesAreTheDecodedWords) {
    const WordFormat format{12, 9, WordCode::TwosComplement};
    std::vector<double> values;
    for (int i = -5000; i <= 5000; i += 7) values.push_back(i / 1024.0 + 1e-9 * i);
    for (const RoundingMode mode : kModes) {
        for (const OverflowMode overflow : {OverflowMode::Saturate, OverflowMode::Wrap}) {
            std::vector<double> quantized(values.size());
            QuantizeValues(values, quantized, format, mode, overflow);
            EXPECT_EQ(quantized, DecodeWords(EncodeValues(values, format, mode, overflow), format))
                << DescribeQuantization(format, mode, overflow);
        }
    }
}

// The words an array of `Word` may hold for `format`: all of them up to 16
// bits, otherwise both ends, the sign bit's neighbours and some at random;
// signed arrays only those below their own sign bit.
template <typename Word>
std::vector<Word> DecodableWords(const WordFormat& format) {
    const std::uint64_t mask = format.wordMask();
    const std::uint64_t held = std::numeric_limits<Word>::max();
    std::vector<std::uint64_t> words;
    if (format.bits <= 16) {
        for (std::uint64_t word = 0; word <= mask; ++word) words.push_back(word);
    } else {
        const std::uint64_t top = std::uint64_t{1} << (format.bits - 1);
        words = {0, 1, 2, top - 1, top, top + 1, mask - 1, mask};
        std::mt19937_64 random(static_cast<std::uint64_t>(format.bits));
        for (int i = 0; i < 5000; ++i)
            words.push_back(random() &
                            (mask >> (random() % static_cast<std::uint64_t>(format.bits))));
    }
    std::vector<Word> fit;
    for (const std::uint64_t word : words) {
        if (word <= held) fit.push_back(static_cast<Word>(word));
    }
    return fit;
}

template <typename Word>
void ExpectDecodedAsWordValue(const WordFormat& format) {
    if (format.bits > std::numeric_limits<std::make_unsigned_t<Word>>::digits) return;
    const std::vector<Word> words = DecodableWords<Word>(format);
    std::vector<double> values(words.size());
    DecodeWords(std::span<const Word>(words), std::span<double>(values), format);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double expected = WordValue(static_cast<std::uint64_t>(words[i]), format);
        // Bit for bit: -0.0 is the sign-magnitude word of a negative zero.
        ASSERT_EQ(BitCast<std::uint64_t>(values[i]), BitCast<std::uint64_t>(expected))
            << DescribeWords(format) << ": word " << static_cast<std::uint64_t>(words[i])
            << " in a " << (std::is_signed_v<Word> ? "signed " : "") << sizeof(Word)
            << "-byte array";
    }
}

// Arrays of words decode as WordValue gives each word, in every code and
// width (every word up to 16 bits), with no fraction bits, the default,
// some between, more than the word has and below zero, from arrays of every
// integer type that holds them.
TEST(WordArrays, DecodedWordsAreTheirValuesInEveryCodeAndWidth) {
    std::vector<int> widths;
    for (int bits = 2; bits <= 17; ++bits) widths.push_back(bits);
    widths.insert(widths.end(), {24, 31, 32, 33, 48, 52, 53, 54, 63, 64});
    for (const WordCode code : kCodes) {
        for (const int bits : widths) {
            WordFormat format{bits, 0, code};
            const int most = format.defaultFractionBits();
            for (const int fractionBits :
                 {0, 1, most / 2, most - 1, most, most + 1, WordFormat::kMaxFractionBits, -1,
                  WordFormat::kMinFractionBits}) {
                format.fractionBits = fractionBits;
                ExpectDecodedAsWordValue<std::uint8_t>(format);
                ExpectDecodedAsWordValue<std::uint16_t>(format);
                ExpectDecodedAsWordValue<std::uint32_t>(format);
                ExpectDecodedAsWordValue<std::uint64_t>(format);
                ExpectDecodedAsWordValue<std::int8_t>(format);
                ExpectDecodedAsWordValue<std::int16_t>(format);
                ExpectDecodedAsWordValue<std::int32_t>(format);
                ExpectDecodedAsWordValue<std::int64_t>(format);
            }
        }
    }
}

// Words of every integer type: only 0 .. 2^N-1 are words, negative ones
// of signed arrays never are.
TEST(WordArrays, DecodingRefusesWordsOutsideTheRange) {
    const WordFormat tc16{16, 15, WordCode::TwosComplement};
    std::vector<double> values(3);
    const std::vector<std::uint16_t> fine = {0x8000, 0xFFFF, 0x4000};
    DecodeWords(std::span<const std::uint16_t>(fine), std::span<double>(values), tc16);
    EXPECT_EQ(values, (std::vector<double>{-1.0, -0x1p-15, 0.5}));

    const auto message = [&](auto words, const WordFormat& format) {
        std::vector<double> out(words.size());
        try {
            DecodeWords(std::span<const typename decltype(words)::value_type>(words),
                        std::span<double>(out), format);
        } catch (const WordRangeError& e) {
            return std::string(e.what()) + " @" + std::to_string(e.index());
        }
        return std::string();
    };
    // Signed arrays hold two's-complement patterns down to -2^(N-1).
    const WordFormat tc12{12, 11, WordCode::TwosComplement};
    EXPECT_EQ(message(std::vector<std::int16_t>{1, -2048, -1}, tc12), "");
    EXPECT_EQ(message(std::vector<std::int16_t>{1, -2049}, tc12),
              "word -2049 at index 1 is not a 12-bit word @1");
    EXPECT_EQ(message(std::vector<std::int8_t>{-1, -128}, WordFormat{4, 3, WordCode::Unsigned}),
              "word -128 at index 1 is not a 4-bit word @1");
    EXPECT_EQ(message(std::vector<std::int32_t>{65535, 65536}, tc16),
              "word 65536 at index 1 is not a 16-bit word @1");
    EXPECT_EQ(
        message(std::vector<std::uint8_t>{255, 15, 16}, WordFormat{4, 3, WordCode::SignMagnitude}),
        "word 255 at index 0 is not a 4-bit word @0");
    EXPECT_EQ(message(std::vector<std::uint64_t>{~std::uint64_t{0}},
                      WordFormat{64, 63, WordCode::TwosComplement}),
              "");
    EXPECT_EQ(message(std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()},
                      WordFormat{64, 63, WordCode::TwosComplement}),
              "");
    EXPECT_EQ(message(std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()},
                      WordFormat{63, 62, WordCode::TwosComplement}),
              "word -9223372036854775808 at index 0 is not a 63-bit word @0");
    EXPECT_THROW(DecodeWords(std::vector<std::uint64_t>{1u << 16}, tc16), WordRangeError);
    // Words to be written take no patterns.
    const std::vector<std::int16_t> negative = {-1};
    EXPECT_THROW(CheckWords(std::span<const std::int16_t>(negative), tc16), WordRangeError);
}

// A signed array's negative values decode as the words of their N-bit
// two's-complement patterns, in every code and width, short words and wide.
TEST(WordArrays, SignedPatternsDecodeAsTheirWords) {
    for (const WordCode code : kCodes) {
        for (const int bits : {2, 7, 8, 12, 16, 31, 32, 53, 54, 64}) {
            const WordFormat format{bits, bits / 2, code};
            SCOPED_TRACE(DescribeWords(format));
            const std::int64_t lowest = bits == 64 ? std::numeric_limits<std::int64_t>::min()
                                                   : -(std::int64_t{1} << (bits - 1));
            const std::vector<std::int64_t> patterns = {lowest, lowest + 1, lowest / 3, -2, -1};
            std::vector<std::uint64_t> words;
            for (const std::int64_t p : patterns) {
                words.push_back(static_cast<std::uint64_t>(p) & format.wordMask());
            }
            std::vector<double> fromPatterns(patterns.size());
            DecodeWords(std::span<const std::int64_t>(patterns), std::span<double>(fromPatterns),
                        format);
            const std::vector<double> fromWords = DecodeWords(words, format);
            for (std::size_t i = 0; i < words.size(); ++i) {
                EXPECT_EQ(BitCast<std::uint64_t>(fromPatterns[i]),
                          BitCast<std::uint64_t>(fromWords[i]))
                    << patterns[i];
            }
            if (bits <= 16) {
                std::vector<std::int16_t> narrow(patterns.begin(), patterns.end());
                std::vector<double> fromNarrow(narrow.size());
                DecodeWords(std::span<const std::int16_t>(narrow), std::span<double>(fromNarrow),
                            format);
                EXPECT_EQ(fromNarrow, fromWords);
            }
        }
    }
}

// The fixture of the --stats tests, as an array: its places are indices.
TEST(WordArrays, ReportOfAnArrayCountsIndices) {
    std::vector<double> values;
    for (const testing::KnownSample& sample : testing::kKnownSamples)
        values.push_back(sample.value);
    const WordFormat tc4{4, 2, WordCode::TwosComplement};
    for (const OverflowMode overflow : {OverflowMode::Saturate, OverflowMode::Error}) {
        const QuantizationReport report = ReportValues(values, tc4, RoundingMode::Round, overflow);
        EXPECT_EQ(report.count(), 6u);
        EXPECT_EQ(report.overflowCount(), 2u);
        EXPECT_EQ(report.overflowLines(), (std::vector<std::size_t>{2, 5}));
        EXPECT_EQ(report.maxError(), -13.0);
        EXPECT_EQ(report.maxErrorLine(), 2u);
        EXPECT_NEAR(report.meanError(), -9.2 / 6, 1e-12);
        EXPECT_NEAR(report.rmsError(), std::sqrt(185.54 / 6), 1e-12);
        EXPECT_NEAR(report.sqnrDb(), 10 * std::log10(563.94 / 185.54), 1e-12);
    }
    EXPECT_EQ(ReportValues({}, tc4, RoundingMode::Round, OverflowMode::Saturate).count(), 0u);
}

TEST(WordFiles, WordsOfEveryIntegerTypeWriteTheSameFile) {
    testing::TempFolder folder;
    MemoryLayout layout;
    layout.format = MemoryFormat::Mif;
    layout.word = {12, 11, WordCode::TwosComplement};
    const std::vector<std::uint64_t> words = {0, 0x7FF, 0x800, 0xFFF, 0x123};
    WriteWordFile(folder.file("wide"), layout, words);
    const std::string expected = testing::ReadBytes(folder.file("wide"));
    const auto same = [&](auto converted) {
        const std::string path = folder.file("narrow");
        WriteWordFile(path, layout,
                      std::span<const typename decltype(converted)::value_type>(converted));
        return testing::ReadBytes(path) == expected;
    };
    EXPECT_TRUE(same(std::vector<std::uint16_t>(words.begin(), words.end())));
    EXPECT_TRUE(same(std::vector<std::int16_t>(words.begin(), words.end())));
    EXPECT_TRUE(same(std::vector<std::uint32_t>(words.begin(), words.end())));
    EXPECT_TRUE(same(std::vector<std::int64_t>(words.begin(), words.end())));
}

// Grid and table show each word's own value unless told the samples; a
// wrong count of samples or a word out of range writes nothing.
TEST(WordFiles, ValuesShownAndWordsRefused) {
    testing::TempFolder folder;
    MemoryLayout layout;
    layout.format = MemoryFormat::Table;
    layout.word = {16, 15, WordCode::SignMagnitude};
    layout.eol = LineEnd::Lf;
    const std::string path = folder.file("table.dat");
    WriteWordFile(path, layout, std::vector<std::uint64_t>{0x4000, 0xC000});
    EXPECT_EQ(testing::ReadBytes(path),
              " 0.500000    0x4000    0100000000000000\n"
              "-0.500000    0xC000    1100000000000000\n");
    const std::vector<double> samples = {0.50001, -0.49999};
    WriteWordFile(path, layout, std::vector<std::uint64_t>{0x4000, 0xC000}, samples);
    const std::string shown = testing::ReadBytes(path);
    EXPECT_EQ(shown,
              " 0.500010    0x4000    0100000000000000\n"
              "-0.499990    0xC000    1100000000000000\n");

    EXPECT_THROW(WriteWordFile(path, layout, std::vector<std::uint64_t>{0x4000}, samples),
                 std::invalid_argument);
    EXPECT_THROW(WriteWordFile(path, layout, std::vector<std::uint64_t>{0x4000, 0x10000}),
                 WordRangeError);
    const std::vector<std::int8_t> negative = {1, -1};
    EXPECT_THROW(WriteWordFile(path, layout, std::span<const std::int8_t>(negative)),
                 WordRangeError);
    EXPECT_EQ(testing::ReadBytes(path), shown);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"table.dat"}));
}

}  // namespace
}  // namespace veltral
