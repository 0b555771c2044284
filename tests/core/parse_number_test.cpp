// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Text to number: the accepted syntax, correct rounding, range and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "separator_guard.h"
#include "words/decimal_scanner.h"
#include "words/float_chars.h"
#include "words/number_text.h"

namespace veltral {
namespace {

using testing::SeparatorGuard;

std::uint64_t Bits(double v) { return BitCast<std::uint64_t>(v); }

struct Accepted {
    const char* text;
    double value;  // compared bit for bit, so the sign of zero counts
};

TEST(ParseNumber, AcceptedSyntax) {
    const Accepted rows[] = {
        {".5", 0.5},
        {"5.", 5.0},
        {"+1", 1.0},
        {"-1", -1.0},
        {"1e-3", 0.001},
        {"2.5E+1", 25.0},
        {"1e", 1.0},
        {"1E+", 1.0},
        {"1e-", 1.0},
        {".", 0.0},
        {"-.", -0.0},
        {"+.", 0.0},
        {".e5", 0.0},
        {"-.5", -0.5},
        {"0", 0.0},
        {"-0", -0.0},
        {"007", 7.0},
        {"0.000030517578125", 0.000030517578125},
        {"123.456e-2", 1.23456},
        {"1E1", 10.0},
        {"0e4999", 0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0.0001e-320", 0.0},
        {"1000e-402", 0.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        // Just above half the smallest subnormal rounds up to it; below reads as 0.
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062327e-324", 0.0},
        {"2.2250738585072011e-308", BitCast<double>(std::uint64_t{0x000FFFFFFFFFFFFF})},
        {"1e-310", 1e-310},
        // 2^53 + 1 lies halfway between two doubles: ties go to the even one.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {"9007199254740993.0000000000000000000001", 9007199254740994.0},
    };
    for (const Accepted& row : rows) {
        SCOPED_TRACE(row.text);
        double value = 12345.0;
        ASSERT_EQ(ParseNumber(row.text, '.', value), ParseStatus::Ok);
        EXPECT_EQ(Bits(value), Bits(row.value)) << value;
    }
}

TEST(ParseNumber, RejectedSyntax) {
    const char* rows[] = {
        "",
        "+",
        "-",
        "e5",
        "E",
        "1,5",
        "abc",
        "0x10",
        "1.5x",
        "1..5",
        "1.5.",
        "1e5.5",
        "++1",
        "+-1",
        "1 000",
        " 0.5",
        "0.5 ",
        "\t1",
        "1\n",
        "inf",
        "-inf",
        "nan",
        "NaN",
        "infinity",
        "1e5000",
        "1e-5000",
        "0e5000",
        "1ee5",
        "1e+-5",
        "1d5",
        "1_000",
        "\xEF\xBB\xBF"
        "1",
        "1\x1A",
        "٣",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        double value = 12345.0;
        EXPECT_EQ(ParseNumber(text, '.', value), ParseStatus::Invalid);
        EXPECT_EQ(value, 12345.0);  // untouched
    }
}

TEST(ParseNumber, TheExponentTakesDigitsWhileBelow500) {
    double value = 0.0;
    // 049 -> 49 -> 499: every digit taken, the number is too large.
    EXPECT_EQ(ParseNumber("1e0499", '.', value), ParseStatus::Overflow);
    EXPECT_EQ(ParseNumber("1e500", '.', value), ParseStatus::Overflow);
    EXPECT_EQ(ParseNumber("1e4999", '.', value), ParseStatus::Overflow);
    // 500 reached, a digit is left over.
    EXPECT_EQ(ParseNumber("1e5000", '.', value), ParseStatus::Invalid);
    EXPECT_EQ(ParseNumber("1e49999", '.', value), ParseStatus::Invalid);
    EXPECT_EQ(ParseNumber("1e-0500", '.', value), ParseStatus::Ok);
    EXPECT_EQ(Bits(value), Bits(0.0));
}

TEST(ParseNumber, OverflowIsReportedAsSuch) {
    for (const char* text :
         {"1e400", "-1e400", "1.7976931348623159e308", "1000e306", "0.000000000000000000001e330"}) {
        SCOPED_TRACE(text);
        double value = 12345.0;
        EXPECT_EQ(ParseNumber(text, '.', value), ParseStatus::Overflow);
        EXPECT_EQ(value, 12345.0);
    }
}

TEST(ParseNumber, LongMantissasRoundCorrectly) {
    const std::string halfway = "9007199254740993.";
    double value = 0.0;
    // 800 digits that end exactly on the halfway point: ties to even.
    ASSERT_EQ(ParseNumber(halfway + std::string(784, '0'), '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 9007199254740992.0);
    // A 1 in the 800th digit lifts it above the half.
    ASSERT_EQ(ParseNumber(halfway + std::string(783, '0') + "1", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 9007199254740994.0);
    // Leading zeros do not count against any limit.
    ASSERT_EQ(ParseNumber("0." + std::string(790, '0') + "5e790", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 0.5);
    ASSERT_EQ(ParseNumber(std::string(1000, '0') + "1", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 1.0);
    // Digits past the 800th: only whether one of them is non-zero counts.
    ASSERT_EQ(ParseNumber(halfway + std::string(5000, '0'), '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 9007199254740992.0);
    ASSERT_EQ(ParseNumber(halfway + std::string(5000, '0') + "1", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 9007199254740994.0);
    ASSERT_EQ(ParseNumber(halfway + std::string(5000, '0') + "1e0", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 9007199254740994.0);
    // The point placed by thousands of digits, then moved back by the exponent.
    ASSERT_EQ(ParseNumber("1" + std::string(5000, '0') + "e-4999", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 10.0);
    ASSERT_EQ(ParseNumber("0." + std::string(4999, '0') + "25e4999", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, 0.25);
    ASSERT_EQ(ParseNumber("-" + std::string(3000, '9') + "e-3000", '.', value), ParseStatus::Ok);
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(ParseNumber(std::string(400, '1'), '.', value), ParseStatus::Overflow);
}

// The scanner gives the same verdict however the text is cut, and says
// "invalid" at exactly the first character no number can have there.
TEST(DecimalScanner, AnyCutReadsAsTheWholeText) {
    struct Row {
        std::string text;
        std::size_t firstImpossible;  // npos: none
    };
    const std::size_t none = std::string::npos;
    const Row rows[] = {
        {"0.1", none},
        {"-12.5e-3", none},
        {"+.e", none},
        {"1e", none},
        {"-", none},  // no impossible character, but no number either
        {"1e499", none},
        {"4.9406564584124654e-324", none},
        {"9007199254740993." + std::string(900, '0') + "1", none},
        {"1.2.3", 3},
        {"1e4999", none},
        {"1e49999", 6},
        {"1e+5-", 4},
        {"+-1", 1},
        {"e5", 0},
        {"0x10", 1},
        {"12ab", 2},
        {std::string(1000, '3') + "x", 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        double whole = 0.0;
        const ParseStatus expected = ParseNumber(row.text, '.', whole);
        for (std::size_t cut = 0; cut <= row.text.size(); cut += 1 + cut / 8) {
            DecimalScanner scanner;
            const bool first = scanner.feed(std::string_view(row.text).substr(0, cut));
            const bool second = first && scanner.feed(std::string_view(row.text).substr(cut));
            double value = 0.0;
            ASSERT_EQ(scanner.finish(value), expected) << "cut at " << cut;
            if (expected == ParseStatus::Ok) {
                ASSERT_EQ(Bits(value), Bits(whole)) << cut;
            }
            ASSERT_EQ(second, row.firstImpossible == none) << cut;
        }
        // One character at a time: the first one refused is the impossible one.
        DecimalScanner scanner;
        std::size_t refused = none;
        for (std::size_t i = 0; i < row.text.size() && refused == none; ++i) {
            if (!scanner.feed(row.text.substr(i, 1))) refused = i;
        }
        EXPECT_EQ(refused, row.firstImpossible);
        if (refused != none) {
            EXPECT_EQ(expected, ParseStatus::Invalid);
        }
    }
}

TEST(ParseNumber, UsesTheGivenSeparator) {
    double value = 0.0;
    ASSERT_EQ(ParseNumber("1,5", ',', value), ParseStatus::Ok);
    EXPECT_EQ(value, 1.5);
    ASSERT_EQ(ParseNumber("-,25e1", ',', value), ParseStatus::Ok);
    EXPECT_EQ(value, -2.5);
    ASSERT_EQ(ParseNumber(",", ',', value), ParseStatus::Ok);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(ParseNumber("1.5", ',', value), ParseStatus::Invalid);
    EXPECT_EQ(ParseNumber("1,5,", ',', value), ParseStatus::Invalid);
    EXPECT_EQ(ParseNumber("1,7976931348623159e308", ',', value), ParseStatus::Overflow);
}

TEST(StrToFloat, IgnoresSpacesAroundTheNumberOnly) {
    SeparatorGuard dot('.');
    EXPECT_EQ(StrToFloat(" 0.5 "), 0.5);
    EXPECT_EQ(StrToFloat("   -1e-3"), -0.001);
    EXPECT_EQ(StrToFloat("1e-400"), 0.0);
    for (const char* text :
         {" ", "", "\t0.5", "0.5\r", "0. 5", "0,5", "+", "e5", "0.5x", "1e400", "1e5000"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StrToFloat(text), ConvertError);
    }
}

TEST(StrToFloat, ErrorNamesTheTextAsGiven) {
    SeparatorGuard dot('.');
    try {
        StrToFloat(" 1,5 ");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "' 1,5 ' is not a valid floating point value");
        EXPECT_EQ(e.text(), " 1,5 ");
    }
    try {
        StrToFloat("1e400");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'1e400' is not a valid floating point value");
    }
    EXPECT_STREQ(ConvertError("abc").what(), "'abc' is not a valid floating point value");
}

TEST(StrToFloat, ReadsTheProcessSeparator) {
    SeparatorGuard comma(',');
    EXPECT_EQ(StrToFloat(" 0,5 "), 0.5);
    EXPECT_EQ(StrToFloat("-,25"), -0.25);
    EXPECT_THROW(StrToFloat("0.5"), ConvertError);
}

}  // namespace
}  // namespace veltral
