// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The exact values of words: their decimal texts and nearest doubles, the
// digits of each radix, and the choice of fraction bits.
#include "words/word_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "words/fraction_choice.h"
#include "words/word_digits.h"

namespace veltral {
namespace {

TEST(WordValue, ExactTexts) {
    struct Case {
        Level level;
        int frac;
        const char* text;
    };
    const Case cases[] = {
        {{false, 1}, 15, "0.000030517578125"},
        {{true, 1}, 0, "-1"},
        {{true, 2}, 1, "-1"},
        {{false, 0}, 15, "0"},
        {{true, 0}, 15, "-0"},
        {{false, 6554}, 15, "0.20001220703125"},
        {{true, 16384}, 15, "-0.5"},
        {{false, 3}, 1, "1.5"},
        {{false, 12345}, 0, "12345"},
        {{false, ~0ull}, 0, "18446744073709551615"},
        {{false, 1}, 64, "0.0000000000000000000542101086242752217003726400434970855712890625"},
        {{false, ~0ull}, 64, "0.9999999999999999999457898913757247782996273599565029144287109375"},
        {{true, 1ull << 63}, 63, "-1"},
        {{true, (1ull << 63) - 1}, 63, "-0.99999999999999999989157978275144955659925471991300582885742187"
                                       "5"},
        {{false, 5}, 2, "1.25"},
        {{false, 1000000007}, 30, "0.931322581134736537933349609375"},
        // Beyond the word's bits and below zero.
        {{false, 3}, -4, "48"},
        {{true, 1}, -1, "-2"},
        {{false, ~0ull}, -64, "340282366920938463444927863358058659840"},
        {{true, 1ull << 63}, -64, "-170141183460469231731687303715884105728"},
        {{false, 1}, 128,
         "0.000000000000000000000000000000000000002938735877055718769921841343055614194546"
         "66389193021880377187926569604314863681793212890625"},
        {{true, ~0ull}, 128,  // the longest text
         "-0.000000000000000000054210108624275221697433904166441366801367221156944385805453"
         "33610806978119622812073430395685136318206787109375"},
        {{false, 1ull << 20}, 128,
         "0.000000000000000000000000000000003081487911019577364889564708135883709660962637"
         "144621112383902072906494140625"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExactValueText(c.level, c.frac), c.text);
    }
}

// The texts are exact, so reading one back with strtod gives the nearest
// double: the value LevelValue must give, by a road of its own.
TEST(WordValue, NearestDoubleAgreesWithTheExactText) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        const int shift = static_cast<int>(random() % 64);
        const Level level{(random() & 1) != 0, random() >> shift};
        const int frac = static_cast<int>(random() % 193) - 64;  // -64..128
        const std::string text = ExactValueText(level, frac);
        const double value = LevelValue(level, frac);
        ASSERT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
        ASSERT_EQ(std::signbit(value), level.negative) << text;
    }
    // Ties between two doubles round to even.
    EXPECT_EQ(LevelValue({false, (1ull << 53) + 1}, 0), 9007199254740992.0);
    EXPECT_EQ(LevelValue({false, (1ull << 53) + 3}, 0), 9007199254740996.0);
    EXPECT_EQ(LevelValue({false, ~0ull}, 0), 18446744073709551616.0);
}

TEST(WordDigits, EveryRadixWrittenAndReadBack) {
    struct Case {
        WordFormat format;
        std::uint64_t word;
        Radix radix;
        bool signExtend;
        const char* text;
    };
    const WordFormat tc18{18, 17, WordCode::TwosComplement};
    const WordFormat sm16{16, 15, WordCode::SignMagnitude};
    const WordFormat ob16{16, 15, WordCode::OffsetBinary};
    const WordFormat us8{8, 8, WordCode::Unsigned};
    const Case cases[] = {
        {tc18, 0x3FFFF, Radix::Hex, false, "3FFFF"},
        {tc18, 0x3FFFF, Radix::Hex, true, "FFFFF"},
        {tc18, 0x20000, Radix::Hex, true, "E0000"},
        {tc18, 0x1FFFF, Radix::Hex, true, "1FFFF"},
        {tc18, 0x3FFFF, Radix::Dec, false, "-1"},
        {tc18, 0x20000, Radix::Dec, false, "-131072"},
        {tc18, 0x00005, Radix::Bin, false, "000000000000000101"},
        {sm16, 0xC000, Radix::Dec, false, "-16384"},
        {sm16, 0x8000, Radix::Dec, false, "-0"},
        {sm16, 0xC000, Radix::Hex, true, "C000"},  // sign extension is for tc only
        {ob16, 0x4000, Radix::Dec, false, "16384"},
        {us8, 0xFF, Radix::Dec, false, "255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[kWordDigitsMaxLength];
        EXPECT_EQ(std::string(text, PutWordDigits(text, c.word, c.format, c.radix, c.signExtend)),
                  c.text);
        EXPECT_EQ(ParseWordDigits(c.text, c.format, c.radix, c.signExtend), c.word);
    }
    struct Bad {
        WordFormat format;
        Radix radix;
        bool signExtend;
        const char* text;
    };
    const Bad bad[] = {
        {tc18, Radix::Hex, false, "FFFFF"},   // wider than 18 bits
        {tc18, Radix::Hex, true, "BFFFF"},    // bits above 17 not copies of the sign
        {tc18, Radix::Hex, true, "7FFFF"},
        {tc18, Radix::Hex, true, "FFFFFF"},   // more digits than a word has
        {tc18, Radix::Dec, false, "131072"},  // beyond the levels
        {tc18, Radix::Dec, false, "-131073"},
        {sm16, Radix::Dec, false, "-32768"},
        {ob16, Radix::Dec, false, "-1"},      // unsigned decimals
        {us8, Radix::Dec, false, "256"},
        {sm16, Radix::Hex, false, "1G"},
        {sm16, Radix::Hex, false, ""},
        {sm16, Radix::Bin, false, "12"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(ParseWordDigits(b.text, b.format, b.radix, b.signExtend)) << b.text;
    }
    EXPECT_EQ(ParseWordDigits("000000000000000000001", sm16, Radix::Hex), 1u);  // leading zeros
}

TEST(FractionChooser, LargestFractionWithNoOverflow) {
    struct Case {
        std::vector<double> values;
        WordFormat format;
        RoundingMode mode;
        std::optional<int> frac;
    };
    const WordFormat sm16{};
    const WordFormat tc16{16, 0, WordCode::TwosComplement};
    const Case cases[] = {
        {{0.5, -2.5, 1}, sm16, RoundingMode::Round, 13},
        {{}, sm16, RoundingMode::Round, 15},
        {{0.0, -0.0}, sm16, RoundingMode::Round, 15},
        {{-1.0}, tc16, RoundingMode::Round, 15},          // -32768 fits two's complement
        {{-1.0}, sm16, RoundingMode::Round, 14},
        {{0.99999}, tc16, RoundingMode::Round, 14},       // 32767.67 rounds up to 32768
        {{0.99999}, tc16, RoundingMode::Trunc, 15},
        {{0.5}, {8, 0, WordCode::Unsigned}, RoundingMode::Round, 8},
        {{-0.001}, {8, 0, WordCode::Unsigned}, RoundingMode::Trunc, 9},  // -0.512 truncates to 0
        {{-0.001}, {8, 0, WordCode::Unsigned}, RoundingMode::Floor, std::nullopt},
        {{1e10}, sm16, RoundingMode::Round, -19},         // 19073.49 units of 2^19
        {{1e30}, sm16, RoundingMode::Round, std::nullopt},  // beyond 32767 units of 2^64
        {{32767.0}, sm16, RoundingMode::Round, 0},
        {{32768.0}, sm16, RoundingMode::Trunc, -1},
        {{0.2, -0.1}, tc16, RoundingMode::Round, 17},  // small taps: beyond the word
        {{1e-300}, tc16, RoundingMode::Round, 128},
        {{1e-300, -1e-300}, tc16, RoundingMode::Ceil, 128},  // 1 and 0: any F fits
    };
    for (const Case& c : cases) {
        FractionChooser chooser;
        for (std::size_t i = 0; i < c.values.size(); ++i) chooser.add(c.values[i], i + 1);
        EXPECT_EQ(chooser.choose(c.format, c.mode), c.frac)
            << (c.values.empty() ? 0.0 : c.values[0]);
    }
    FractionChooser chooser;
    for (double v : {0.5, -2.5, 2.5, 1.0}) chooser.add(v, 7);
    chooser.add(-3.0, 9);
    EXPECT_EQ(chooser.largestMagnitude(), 3.0);
    EXPECT_EQ(chooser.largestMagnitudeLine(), 9u);
}

}  // namespace
}  // namespace veltral
