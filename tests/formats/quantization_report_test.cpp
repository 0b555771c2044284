// The report's figures on samples whose errors are known by hand.
#include "known_report.h"
#include "words/quantization_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

}  // namespace
}  // namespace veltral
