// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Whole arrays on several threads, and the window's load: the same words,
// values, report and samples for any number of threads, and the same as
// one sample at a time.
#include "engine/array_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "engine/sample_load.h"
#include "files/file_error.h"
#include "files/sample_reader.h"
#include "temp_folder.h"
#include "words/encoder.h"
#include "words/float_chars.h"
#include "words/word_value.h"

namespace veltral {
namespace {

// Samples in and around -2..2, with exact ties, zeros of both signs and a
// few absurd ones; more than one block of the arrays' work.
std::vector<double> Samples(std::size_t count) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> spread(-2.0, 2.0);
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        switch (i % 11) {
            case 0:
                values[i] =
                    std::ldexp(static_cast<double>(static_cast<int>(random() % 4096) - 2048), -11);
                break;
            case 1:
                values[i] = i % 2 == 0 ? 0.0 : -0.0;
                break;
            case 2:
                values[i] = i % 4 == 0 ? 1e300 : -3e-300;
                break;
            default:
                values[i] = spread(random);
        }
    }
    return values;
}

bool SameBits(double a, double b) { return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b); }

TEST(ArrayConversion, TheSameForAnyNumberOfThreadsAsOnOne) {
    const std::vector<double> values = Samples(200003);
    const WordFormat words[] = {
        {}, {24, 20, WordCode::TwosComplement}, {64, 30, WordCode::Unsigned}};
    for (const WordFormat& word : words) {
        for (const OverflowMode overflow : {OverflowMode::Saturate, OverflowMode::Wrap}) {
            const RoundingMode mode = RoundingMode::Convergent;
            const std::vector<std::uint64_t> expected = EncodeValues(values, word, mode, overflow);
            const std::vector<double> decodedOnce = DecodeWords(expected, word);
            const QuantizationReport once = ReportValues(values, word, mode, overflow);
            std::vector<double> quantizedOnce(values.size());
            QuantizeValues(values, quantizedOnce, word, mode, overflow);
            for (const int threads : {1, 2, 7}) {
                SCOPED_TRACE(std::to_string(word.bits) + " bits, " + std::to_string(threads) +
                             " threads");
                std::vector<std::uint64_t> encoded(values.size());
                EncodeValues(std::span<const double>(values), std::span<std::uint64_t>(encoded),
                             word, mode, overflow, threads);
                EXPECT_TRUE(encoded == expected);
                std::vector<double> decoded(values.size());
                DecodeWords(std::span<const std::uint64_t>(encoded), std::span<double>(decoded),
                            word, threads);
                EXPECT_TRUE(
                    std::equal(decoded.begin(), decoded.end(), decodedOnce.begin(), SameBits));
                std::vector<double> quantized(values.size());
                QuantizeValues(values, quantized, word, mode, overflow, threads);
                EXPECT_TRUE(std::equal(quantized.begin(), quantized.end(), quantizedOnce.begin(),
                                       SameBits));
                const QuantizationReport report =
                    ReportValues(values, word, mode, overflow, threads);
                EXPECT_EQ(report.text(), once.text());
                EXPECT_EQ(report.meanError(), once.meanError());
                EXPECT_EQ(report.rmsError(), once.rmsError());
                EXPECT_EQ(report.sqnrDb(), once.sqnrDb());
                EXPECT_EQ(report.overflowLines(), once.overflowLines());
                EXPECT_EQ(report.maxErrorLine(), once.maxErrorLine());
            }
        }
    }
}

// The error of the first place in array order, whichever block meets it
// first: a NaN, a value that does not fit, a word wider than N bits.
TEST(ArrayConversion, AnErrorNamesTheFirstPlaceInTheWholeArray) {
    std::vector<double> values(300000, 0.25);
    values[250000] = std::nan("");
    values[200001] = 7.0;
    values[70001] = -1.5;
    std::vector<std::uint16_t> bits(values.size(), 0x0234);
    bits[180000] = 0xFFFF;
    bits[90000] = 0x1FFF;
    const WordFormat twelve{12, 11, WordCode::TwosComplement};
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::vector<std::uint64_t> words(values.size());
        const auto encode = [&](OverflowMode overflow) {
            EncodeValues(std::span<const double>(values), std::span<std::uint64_t>(words), {},
                         RoundingMode::Round, overflow, threads);
        };
        try {
            encode(OverflowMode::Error);
            ADD_FAILURE() << "no error";
        } catch (const OverflowError& error) {
            EXPECT_EQ(error.index(), 70001u);
            EXPECT_EQ(std::string(error.what()),
                      "value -1.5 at index 70001 does not fit in 16-bit sign-magnitude words "
                      "with 15 fraction bits (-0.999969482421875 to 0.999969482421875)");
        }
        try {
            encode(OverflowMode::Saturate);
            ADD_FAILURE() << "no error";
        } catch (const NotANumberError& error) {
            EXPECT_EQ(error.index(), 250000u);
        }
        std::vector<double> decoded(values.size());
        try {
            DecodeWords(std::span<const std::uint16_t>(bits), std::span<double>(decoded), twelve,
                        threads);
            ADD_FAILURE() << "no error";
        } catch (const WordRangeError& error) {
            EXPECT_EQ(error.index(), 90000u);
            EXPECT_EQ(std::string(error.what()), "word 8191 at index 90000 is not a 12-bit word");
        }
        std::vector<double> quantized(values.size());
        try {
            QuantizeValues(values, quantized, {}, RoundingMode::Round, OverflowMode::Error,
                           threads);
            ADD_FAILURE() << "no error";
        } catch (const OverflowError& error) {
            EXPECT_EQ(error.index(), 70001u);
            EXPECT_EQ(error.value(), -1.5);
        }
        // A second NaN in an earlier block than the first one's.
        for (const std::size_t earlier : {std::size_t{300000}, std::size_t{65537}}) {
            std::vector<double> twoNaNs = values;
            if (earlier < twoNaNs.size()) twoNaNs[earlier] = -std::nan("");
            const std::size_t first = std::min<std::size_t>(earlier, 250000);
            try {
                ReportValues(twoNaNs, {}, RoundingMode::Round, OverflowMode::Error, threads);
                ADD_FAILURE() << "no error";
            } catch (const NotANumberError& error) {
                EXPECT_EQ(error.index(), first);
            }
            try {
                ChooseFractionBits(twoNaNs, {}, RoundingMode::Round, threads);
                ADD_FAILURE() << "no error";
            } catch (const NotANumberError& error) {
                EXPECT_EQ(error.index(), first);
            }
        }
    }
}

// The fraction bits chosen on threads are the one pass's, whichever block
// holds the value that decides them.
TEST(ArrayConversion, TheFractionBitsAreTheSameForAnyNumberOfThreads) {
    const WordFormat words[] = {{}, {12, 0, WordCode::TwosComplement}, {8, 0, WordCode::Unsigned}};
    const std::size_t places[] = {0, 65535, 65536, 199999};
    const double deciding[] = {0.75, -3.5, 40.0, -1e300, 0.0};
    for (const WordFormat& word : words) {
        for (const std::size_t place : places) {
            for (const double value : deciding) {
                std::vector<double> values(200000, 0.0);
                for (std::size_t i = 0; i < values.size(); i += 7) values[i] = i % 2 ? 0.01 : -0.02;
                values[place] = value;
                const std::optional<int> once =
                    ChooseFractionBits(values, word, RoundingMode::Round);
                for (const int threads : {1, 3, 8}) {
                    SCOPED_TRACE(std::to_string(word.bits) + " bits, " + std::to_string(value) +
                                 " at " + std::to_string(place) + ", " + std::to_string(threads) +
                                 " threads");
                    EXPECT_EQ(ChooseFractionBits(values, word, RoundingMode::Round, threads), once);
                }
            }
        }
    }
}

TEST(ArrayConversion, WindowWordsAreTheEncodersOwn) {
    const std::vector<double> values = Samples(150001);
    for (const LimitMode mode : {LimitMode::Round, LimitMode::Trunc}) {
        for (const int threads : {1, 5}) {
            std::vector<std::uint16_t> words(values.size());
            EncodeWindowWords(values, mode, words, threads);
            for (std::size_t i = 0; i < values.size(); ++i) {
                ASSERT_EQ(words[i], EncodeWord(values[i], mode)) << "sample " << i;
            }
        }
    }
}

// The design's rows: each code word in either mode, a magnitude that
// encodes to 0 without its sign, and every code rewritten as the mode is
// switched.
TEST(ArrayConversion, WindowWordsOfTheDesignsRowsInEitherMode) {
    const std::vector<double> values = {0.1, -0.00001, 1.5, -2.0, -0.5};
    const struct {
        LimitMode mode;
        std::vector<std::uint16_t> codes;
    } cases[] = {
        {LimitMode::Round, {0x0CCD, 0x0000, 0x7FFF, 0xFFFF, 0xC000}},
        {LimitMode::Trunc, {0x0CCC, 0x0000, 0x7FFF, 0xFFFF, 0xC000}},
        {LimitMode::Round, {0x0CCD, 0x0000, 0x7FFF, 0xFFFF, 0xC000}},
    };
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::vector<std::uint16_t> words(values.size(), 0x5555);
        for (const auto& c : cases) {
            EncodeWindowWords(values, c.mode, words, threads);
            EXPECT_EQ(words, c.codes);
        }
    }
}

TEST(LoadWindowSamples, TheSamplesOfTokenReaderWithTheirWords) {
    testing::TempFolder folder;
    std::string text = "\xEF\xBB\xBF";
    const std::vector<double> values = Samples(40000);
    for (std::size_t i = 0; i < values.size(); ++i) {
        char token[40];
        std::snprintf(token, sizeof token, "%.17g%s", values[i], i % 3 == 0 ? "\r\n" : " ");
        text += token;
    }
    // The text ends at a 0x1A byte: what follows, blocks of it, is not read.
    text += "\x1A";
    for (int i = 0; i < 40000; ++i) text += "0.5 x\n";
    const std::string path = folder.write("samples.dat", text);
    const std::vector<double> expected = LoadSamples(path);
    ASSERT_EQ(expected.size(), values.size());
    for (const int threads : {1, 3, 8}) {
        for (const std::size_t chunk : {std::size_t{4096}, EngineOptions::kDefaultChunkBytes}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, chunks of " + std::to_string(chunk));
            std::vector<double> parts;
            const ConversionTable loaded =
                LoadWindowSamples(path, LimitMode::Trunc, EngineOptions{threads, chunk}, '.',
                                  [&](double part) { parts.push_back(part); });
            ASSERT_EQ(loaded.values.size(), expected.size());
            ASSERT_EQ(loaded.codes.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(BitCast<std::uint64_t>(loaded.values[i]),
                          BitCast<std::uint64_t>(expected[i]));
                ASSERT_EQ(loaded.codes[i], EncodeWord(expected[i], LimitMode::Trunc));
            }
            ASSERT_FALSE(parts.empty());
            EXPECT_EQ(parts.front(), 0.0);
            EXPECT_EQ(parts.back(), 1.0);
            EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));
        }
    }
}

TEST(LoadWindowSamples, FailuresAreTokenReadersOwn) {
    testing::TempFolder folder;
    const std::string bad = folder.write("bad.dat", "0.5\n0.25\n\n  abc 0.1\n1,5\n");
    for (const int threads : {1, 4}) {
        try {
            LoadWindowSamples(bad, LimitMode::Round, EngineOptions{threads, 4});
            ADD_FAILURE() << "no error";
        } catch (const TokenError& error) {
            EXPECT_EQ(error.line(), 4u);
            EXPECT_EQ(error.text(), "abc");
        }
    }
    EXPECT_THROW(LoadWindowSamples(folder.file("none.dat"), LimitMode::Round, EngineOptions{}),
                 FileError);
    const ConversionTable empty = LoadWindowSamples(folder.write("empty.dat", " \r\n"),
                                                    LimitMode::Round, EngineOptions{4, 4});
    EXPECT_TRUE(empty.values.empty());
    EXPECT_TRUE(empty.codes.empty());
}

}  // namespace
}  // namespace veltral
