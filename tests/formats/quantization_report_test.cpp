// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The report's figures on samples whose errors are known by hand.
#include "words/quantization_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "known_report.h"
#include "words/overflow_tally.h"

namespace veltral {
namespace {

struct Sample {
    const char* token;
    double value;
};

QuantizationReport Report(const WordFormat& format, OverflowMode overflow,
                          std::initializer_list<Sample> samples) {
    QuantizationReport report(format, RoundingMode::Round, overflow);
    const Quantizer quantize(format, RoundingMode::Round, overflow);
    std::size_t line = 0;
    for (const Sample& s : samples) report.add(s.value, quantize(s.value), ++line, s.token);
    return report;
}

// 4-bit two's complement, 2 fraction bits: levels -8..7 in quarters.
const WordFormat kQuarters{4, 2, WordCode::TwosComplement};

TEST(QuantizationReport, FiguresOfAKnownFixture) {
    QuantizationReport report(kQuarters, RoundingMode::Round, OverflowMode::Saturate);
    const Quantizer quantize(kQuarters, RoundingMode::Round, OverflowMode::Saturate);
    std::size_t line = 0;
    for (const testing::KnownSample& s : testing::kKnownSamples) {
        report.add(s.value, quantize(s.value), ++line, s.token);
    }
    EXPECT_EQ(report.count(), 6u);
    EXPECT_EQ(report.overflowCount(), 2u);
    EXPECT_EQ(report.overflowLines(), (std::vector<std::size_t>{3, 6}));
    EXPECT_EQ(report.maxError(), -13.0);
    EXPECT_EQ(report.maxErrorLine(), 3u);
    EXPECT_EQ(report.maxErrorToken(), "5");
    EXPECT_NEAR(report.meanError(), -9.2 / 6, 1e-12);
    EXPECT_NEAR(report.rmsError(), std::sqrt(185.54 / 6), 1e-12);
    EXPECT_NEAR(report.sqnrDb(), 10 * std::log10(563.94 / 185.54), 1e-12);
    EXPECT_EQ(report.text(), testing::kKnownReport);
}

// Samples of an array, counted by index and without their texts, told by
// their lines and the largest error's text afterwards: the report of the
// file they came from.
TEST(QuantizationReport, ArraySamplesRelabelledWithTheirLines) {
    QuantizationReport report(kQuarters, RoundingMode::Round, OverflowMode::Saturate);
    const Quantizer quantize(kQuarters, RoundingMode::Round, OverflowMode::Saturate);
    std::size_t index = 0;
    for (const testing::KnownSample& s : testing::kKnownSamples) {
        report.add(s.value, quantize(s.value), index++, {});
    }
    EXPECT_EQ(report.overflowLines(), (std::vector<std::size_t>{2, 5}));
    report.relabel([](std::size_t i) { return i + 1; });
    report.setMaxErrorToken(testing::kKnownSamples[report.maxErrorLine() - 1].token);
    EXPECT_EQ(report.text(), testing::kKnownReport);

    OverflowTally tally;
    for (const std::size_t i : {4u, 9u, 12u}) tally.add(i);
    tally.relabel([](std::size_t i) { return 10 * i; });
    EXPECT_EQ(tally.lines(), (std::vector<std::size_t>{40, 90, 120}));
    EXPECT_EQ(tally.count(), 3u);
}

TEST(QuantizationReport, WrappedSamplesAndTheFirstFewLines) {
    // 2 wraps to -2 (error -10 LSB), and so on: every sample wraps.
    const QuantizationReport report =
        Report(kQuarters, OverflowMode::Wrap,
               {{"2", 2}, {"2", 2}, {"2", 2}, {"2", 2}, {"2", 2}, {"2", 2}, {"2", 2}});
    EXPECT_EQ(report.overflowCount(), 7u);
    EXPECT_EQ(report.maxError(), -16.0);  // level -8 for 8 units
    const std::string text = report.text();
    EXPECT_NE(text.find("  wrapped: 7 (lines 1, 2, 3, 4, 5, ...)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  max error: -16.0000 LSB at line 1 ('2')\n"), std::string::npos) << text;
}

TEST(QuantizationReport, ExactWordsAndNoSamples) {
    const QuantizationReport exact =
        Report(kQuarters, OverflowMode::Saturate, {{"0.25", 0.25}, {"-2", -2}});
    EXPECT_EQ(exact.rmsError(), 0.0);
    EXPECT_NE(exact.text().find("  saturated: 0\n"), std::string::npos);
    EXPECT_NE(exact.text().find("  SQNR: inf dB\n"), std::string::npos);
    EXPECT_EQ(exact.sqnrDb(), HUGE_VAL);
    const QuantizationReport none = Report(kQuarters, OverflowMode::Saturate, {});
    EXPECT_EQ(none.text(),
              "veltral-convert: quantization to 4-bit two's complement words, 2 fraction bits, "
              "mode round, overflow saturate\n  samples: 0\n");
}

// Values whose squares are beyond a double still give finite figures.
TEST(QuantizationReport, HugeValues) {
    const QuantizationReport report =
        Report(kQuarters, OverflowMode::Saturate, {{"1e300", 1e300}, {"0.25", 0.25}});
    EXPECT_EQ(report.maxError(), 7 - 4e300);
    EXPECT_NEAR(report.rmsError() / (4e300 / std::sqrt(2.0)), 1.0, 1e-12);
    EXPECT_NEAR(report.sqnrDb(), 0.0, 1e-9);
    EXPECT_NE(report.text().find("  max error: -4.000000e+300 LSB at line 1 ('1e300')\n"),
              std::string::npos)
        << report.text();
}

// A million errors of +0.5 and -0.5 LSB cancel exactly.
TEST(QuantizationReport, BiasOfManySamplesCancelsExactly) {
    QuantizationReport report(kQuarters, RoundingMode::Round, OverflowMode::Saturate);
    const Quantizer quantize(kQuarters, RoundingMode::Round, OverflowMode::Saturate);
    for (std::size_t line = 1; line <= 1000000; ++line) {
        const double value = line % 2 ? 0.125 : -0.125;
        report.add(value, quantize(value), line, "x");
    }
    EXPECT_EQ(report.meanError(), 0.0);
    EXPECT_EQ(report.rmsError(), 0.5);
    EXPECT_NEAR(report.sqnrDb(), 0.0, 1e-12);  // the signal is as strong as the error
}

// Two huge errors that cancel, around a million small ones: a plain double
// sum loses the small ones to the rounding of the huge (by 5e-5 LSB in the
// mean), as do block sums gathered in long double (by 2e-7); the
// compensated sums keep them.
TEST(QuantizationReport, SmallErrorsSurviveHugeOnesThatCancel) {
    const WordFormat word{16, 0, WordCode::TwosComplement};
    QuantizationReport report(word, RoundingMode::Round, OverflowMode::Saturate);
    const Quantizer quantize(word, RoundingMode::Round, OverflowMode::Saturate);
    const double huge = 0x1p40;
    report.add(huge + 32767, quantize(huge + 32767), 1, "big");  // error -2^40
    constexpr std::size_t kSmall = 1000000;
    for (std::size_t i = 0; i < kSmall; ++i) report.add(0.3, quantize(0.3), i + 2, "0.3");
    report.add(-huge - 32768, quantize(-huge - 32768), kSmall + 2, "-big");  // error +2^40
    const double expected = -0.3 * kSmall / (kSmall + 2);
    EXPECT_NEAR(report.meanError(), expected, 1e-13);
    EXPECT_NEAR(report.rmsError(), std::sqrt((2 * 0x1p80 + 0.09 * kSmall) / (kSmall + 2)), 1e-3);
}

// A 64-bit level next to a scaled value of its size: the error is the exact
// difference, not that of the level rounded to a double.
TEST(QuantizationReport, WidestLevelsCancelExactly) {
    struct Row {
        WordFormat word;
        double value;
        double error;
    };
    const Row rows[] = {
        {{64, 0, WordCode::Unsigned}, 0x1p64, -1.0},                       // 2^64 - 1 - 2^64
        {{64, 0, WordCode::TwosComplement}, -0x1p64, 0x1p63},              // -2^63 + 2^64
        {{64, 0, WordCode::TwosComplement}, 0x1p63, -1.0},                 // 2^63 - 1 - 2^63
        {{64, 10, WordCode::Unsigned}, 0x1p53 + 0.5, 0.0},                 // exact in 2^-10
        {{64, 0, WordCode::SignMagnitude}, -0x1p70, 0x1p70 - 0x1p63 + 1},  // saturated
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        QuantizationReport report(row.word, RoundingMode::Round, OverflowMode::Saturate);
        const Quantizer quantize(row.word, RoundingMode::Round, OverflowMode::Saturate);
        report.add(row.value, quantize(row.value), 1, "x");
        EXPECT_EQ(report.maxError(), row.error);
    }
}

// Fraction bits below zero scale a tiny value below every double, and 128
// of them scale the largest beyond 2^1152: the sums still take each term
// exactly, so a lone error as large as its signal gives 0 dB, never the
// infinity of an error rounded away.
TEST(QuantizationReport, FractionBitsBeyondTheWordAndBelowZero) {
    struct Row {
        WordFormat word;
        RoundingMode mode;
        double value;
        double sqnrDb;
    };
    const double tiniest = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    const Row rows[] = {
        {{8, -64, WordCode::TwosComplement}, RoundingMode::Round, tiniest, 0.0},
        {{8, -64, WordCode::TwosComplement}, RoundingMode::Trunc, -0x1p-1030, 0.0},
        {{8, -1, WordCode::SignMagnitude}, RoundingMode::Round, 0x1p-1074, 0.0},
        {{64, 128, WordCode::TwosComplement}, RoundingMode::Round, largest, 0.0},
        {{16, 128, WordCode::Unsigned}, RoundingMode::Round, -largest, 0.0},
        {{16, 17, WordCode::TwosComplement}, RoundingMode::Round, 0.25, 20 * std::log10(32768.0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(DescribeWords(row.word) + " " + std::to_string(row.value));
        QuantizationReport report(row.word, row.mode, OverflowMode::Saturate);
        const Quantizer quantize(row.word, row.mode, OverflowMode::Saturate);
        report.add(row.value, quantize(row.value), 1, "x");
        EXPECT_NEAR(report.sqnrDb(), row.sqnrDb, 1e-9);
    }
}

// The line told after a conversion, made from a tally whose parts were
// merged, their lines counted on.
TEST(OverflowSummary, TheLineOnTheSamplesThatOverflowed) {
    OverflowTally first;
    first.add(17);
    OverflowTally later;
    for (std::size_t line = 1; line <= 15; ++line) later.add(line);
    OverflowTally merged = first;
    merged.merge(later, 17);
    EXPECT_EQ(merged.count(), 16u);
    EXPECT_EQ(merged.lines(), (std::vector<std::size_t>{17, 18, 19, 20, 21}));
    OverflowTally fromLater;
    fromLater.merge(later, 100);
    struct Case {
        OverflowTally tally;
        std::uint64_t samples;
        OverflowMode overflow;
        std::string line;
    };
    const Case cases[] = {
        {OverflowTally{}, 32, OverflowMode::Saturate, ""},
        {merged, 32, OverflowMode::Saturate, "16 of 32 samples saturated (the first on line 17)"},
        {merged, 32, OverflowMode::Wrap, "16 of 32 samples wrapped (the first on line 17)"},
        {first, 32, OverflowMode::Wrap, "1 of 32 samples wrapped (on line 17)"},
        {first, 1, OverflowMode::Saturate, "1 of 1 sample saturated (on line 17)"},
        {fromLater, 200, OverflowMode::Saturate,
         "15 of 200 samples saturated (the first on line 101)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(OverflowSummary(c.tally, c.samples, c.overflow), c.line);
    }
}

}  // namespace
}  // namespace veltral
