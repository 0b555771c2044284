// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The encoder against hand-worked tables and an integer reference computed
// from the bits of the double.
#include "words/encoder.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "words/float_chars.h"
#include "words/limit_mode.h"
#include "words/word_format.h"

namespace veltral {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The code word of `value` worked out on the integer bits of the double:
// magnitude = floor(|v| * 2^15), plus one in rounding mode when the bits
// shifted out are at least one half; magnitudes of 1 or more give 32767.
int ReferenceWord(double value, bool round) {
    const std::uint64_t bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t magnitude = 0;
    if (biased >= 1023) {  // |v| >= 1, infinities included
        magnitude = 32767;
    } else {
        const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
        const int exponent = (biased == 0 ? 1 : biased) - 1075;  // |v| = mantissa * 2^exponent
        const int shift = -(exponent + 15);                      // >= 38 since |v| < 1
        if (shift < 64) {
            magnitude = mantissa >> shift;
            const std::uint64_t rest = mantissa & ((std::uint64_t{1} << shift) - 1);
            if (round && rest >= (std::uint64_t{1} << (shift - 1))) ++magnitude;
        }
        if (magnitude > 32767) magnitude = 32767;
    }
    const int m = static_cast<int>(magnitude);
    return negative && m != 0 ? (m | 0x8000) : m;
}

void ExpectWords(double value, int round, int trunc) {
    EXPECT_EQ(EncodeWord(value, LimitMode::Round), round) << "round " << value;
    EXPECT_EQ(EncodeWord(value, LimitMode::Trunc), trunc) << "trunc " << value;
}

TEST(Encoder, HandWorkedTable) {
    struct Row {
        double value;
        int round;
        int trunc;
    };
    const Row rows[] = {
        {0.0, 0x0000, 0x0000},
        {-0.0, 0x0000, 0x0000},
        {0.5, 0x4000, 0x4000},
        {-0.5, 0xC000, 0xC000},
        {0.25, 0x2000, 0x2000},
        {1.0, 0x7FFF, 0x7FFF},
        {-1.0, 0xFFFF, 0xFFFF},
        {1.5, 0x7FFF, 0x7FFF},
        {-2.0, 0xFFFF, 0xFFFF},
        {0.9999, 0x7FFD, 0x7FFC},
        {0.99999, 0x7FFF, 0x7FFF},
        {0.333333333333333, 0x2AAB, 0x2AAA},
        {-0.333333333333333, 0xAAAB, 0xAAAA},
        {0.1, 0x0CCD, 0x0CCC},
        {-0.1, 0x8CCD, 0x8CCC},
        // 6553.6, 22937.6 and 31129.6 units round up to the next unit.
        {0.2, 0x199A, 0x1999},
        {-0.2, 0x999A, 0x9999},
        {0.6, 0x4CCD, 0x4CCC},
        {0.7, 0x599A, 0x5999},
        {-0.7, 0xD99A, 0xD999},
        {0.95, 0x799A, 0x7999},
        {0.00001, 0x0000, 0x0000},
        {-0.00001, 0x0000, 0x0000},
        {0.00003, 0x0001, 0x0000},
        {-0.00003, 0x8001, 0x0000},
        {0.000030517578125, 0x0001, 0x0001},   // 2^-15
        {0.0000152587890625, 0x0001, 0x0000},  // 2^-16: half a unit
        {0.0000457763671875, 0x0002, 0x0001},  // 1.5 units
        {0.0000762939453125, 0x0003, 0x0002},  // 2.5 units
        {0.0001068115234375, 0x0004, 0x0003},  // 3.5 units
        {0.9999542236328125, 0x7FFF, 0x7FFE},  // 32766.5 units
        {0.9999847412109375, 0x7FFF, 0x7FFF},  // 32767.5 units saturate
        {0.9999999, 0x7FFF, 0x7FFF},
        {-0.9999999, 0xFFFF, 0xFFFF},
        {std::nextafter(1.0, 0.0), 0x7FFF, 0x7FFF},
        {-std::nextafter(1.0, 0.0), 0xFFFF, 0xFFFF},
        {kInf, 0x7FFF, 0x7FFF},
        {-kInf, 0xFFFF, 0xFFFF},
        {1e300, 0x7FFF, 0x7FFF},
        {-std::numeric_limits<double>::max(), 0xFFFF, 0xFFFF},
        {std::numeric_limits<double>::denorm_min(), 0x0000, 0x0000},
        {-std::numeric_limits<double>::denorm_min(), 0x0000, 0x0000},
        {std::numeric_limits<double>::quiet_NaN(), 0x0000, 0x0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        ExpectWords(row.value, row.round, row.trunc);
    }
}

TEST(Encoder, SignedMagnitudesAndModes) {
    EXPECT_EQ(RoundCode(-0.2), -6554);
    EXPECT_EQ(TruncCode(-0.2), -6553);
    EXPECT_EQ(RoundCode(0.0000457763671875), 2);
    EXPECT_EQ(RoundCode(-0.00001), 0);
    EXPECT_EQ(TruncCode(-0.00003), 0);
    EXPECT_EQ(RoundCode(-kInf), -32767);
    EXPECT_EQ(EncodeMagnitude(0.1, LimitMode::Round), 3277);
    EXPECT_EQ(EncodeMagnitude(0.1, LimitMode::Trunc), 3276);
    EXPECT_EQ(CodeWord(0), 0x0000);
    EXPECT_EQ(CodeWord(-1), 0x8001);
    EXPECT_EQ(CodeWord(-32767), 0xFFFF);
    EXPECT_EQ(LimitModeFromIndex(0), LimitMode::Round);
    EXPECT_EQ(LimitModeFromIndex(1), LimitMode::Trunc);
    EXPECT_EQ(LimitModeFromIndex(2), LimitMode::Trunc);
    EXPECT_EQ(LimitModeFromIndex(-1), LimitMode::Trunc);
}

// Every exact multiple k * 2^-15 from 0 to 1, both signs: both modes give k.
TEST(Encoder, EveryWholeUnit) {
    for (int k = 0; k <= 32768; ++k) {
        const int magnitude = k < 32768 ? k : 32767;
        const double value = k / 32768.0;
        ASSERT_EQ(EncodeWord(value, LimitMode::Round), magnitude) << k;
        ASSERT_EQ(EncodeWord(value, LimitMode::Trunc), magnitude) << k;
        const int negative = magnitude == 0 ? 0 : (magnitude | 0x8000);
        ASSERT_EQ(EncodeWord(-value, LimitMode::Round), negative) << -k;
        ASSERT_EQ(EncodeWord(-value, LimitMode::Trunc), negative) << -k;
    }
}

// Every half unit (2k+1) * 2^-16 and the doubles right beside it: at the
// half and above it rounding goes up, below it down; truncation always down.
TEST(Encoder, EveryHalfUnitAndItsNeighbours) {
    auto signedWord = [](int magnitude, bool negative) {
        return negative && magnitude != 0 ? (magnitude | 0x8000) : magnitude;
    };
    for (int k = 0; k < 32768; ++k) {
        const int halfUnits = 2 * k + 1;
        const int down = halfUnits / 2;
        const int up = (halfUnits + 1) / 2 < 32767 ? (halfUnits + 1) / 2 : 32767;
        const double half = halfUnits / 65536.0;
        const double below = std::nextafter(half, 0.0);
        const double above = std::nextafter(half, 1.0);
        for (const bool negative : {false, true}) {
            const double s = negative ? -1.0 : 1.0;
            ASSERT_EQ(EncodeWord(s * half, LimitMode::Round), signedWord(up, negative)) << k;
            ASSERT_EQ(EncodeWord(s * half, LimitMode::Trunc), signedWord(down, negative)) << k;
            ASSERT_EQ(EncodeWord(s * below, LimitMode::Round), signedWord(down, negative)) << k;
            ASSERT_EQ(EncodeWord(s * below, LimitMode::Trunc), signedWord(down, negative)) << k;
            ASSERT_EQ(EncodeWord(s * above, LimitMode::Round), signedWord(up, negative)) << k;
            ASSERT_EQ(EncodeWord(s * above, LimitMode::Trunc), signedWord(down, negative)) << k;
        }
    }
}

// Random doubles across the exponents that matter, against the bit reference.
TEST(Encoder, AgreesWithBitReferenceOnRandomValues) {
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 400000; ++i) {
        const std::uint64_t sign = (random() & 1) << 63;
        const std::uint64_t biased = 1023 - 45 + random() % 48;  // 2^-45 .. 2^2
        const std::uint64_t fraction = random() & ((std::uint64_t{1} << 52) - 1);
        const double value = BitCast<double>(sign | (biased << 52) | fraction);
        const int round = EncodeWord(value, LimitMode::Round);
        const int trunc = EncodeWord(value, LimitMode::Trunc);
        ASSERT_EQ(round, ReferenceWord(value, true)) << std::hexfloat << value;
        ASSERT_EQ(trunc, ReferenceWord(value, false)) << std::hexfloat << value;
        ASSERT_NE(round, 0x8000);
        ASSERT_NE(trunc, 0x8000);
    }
}

// The encoder's saturated values are those whose level the general
// quantizer finds beyond the window's word, with the same magnitudes: every
// whole and half unit and the doubles beside them, both signs, and values
// far beyond.
TEST(Encoder, SaturatesExactlyTheValuesBeyondTheWord) {
    const Quantizer round({}, RoundingMode::Round, OverflowMode::Saturate);
    const Quantizer trunc({}, RoundingMode::Trunc, OverflowMode::Saturate);
    std::vector<double> values = {1.0, 2.0, 1e300, kInf, 0x1p-1074, 0.0};
    for (int halfUnits = 0; halfUnits <= 65540; ++halfUnits) {
        const double at = halfUnits / 65536.0;
        values.insert(values.end(), {at, std::nextafter(at, 0.0), std::nextafter(at, 2.0)});
    }
    for (const double magnitude : values) {
        for (const double value : {magnitude, -magnitude}) {
            for (const auto& [mode, quantizer] :
                 {std::pair{LimitMode::Round, &round}, std::pair{LimitMode::Trunc, &trunc}}) {
                bool saturated = true;
                const int code = EncodeMagnitude(value, mode, saturated);
                ASSERT_EQ(code, EncodeMagnitude(value, mode)) << std::hexfloat << value;
                ASSERT_EQ(saturated, (*quantizer)(value).overflowed)
                    << (mode == LimitMode::Round ? "round " : "trunc ") << std::hexfloat << value;
            }
        }
    }
}

TEST(Encoder, BinaryAndHexTextOfEveryWord) {
    char expected[16];
    for (int word = 0; word <= 0xFFFF; ++word) {
        const std::string digits =
            std::bitset<16>(static_cast<unsigned long long>(word)).to_string();
        ASSERT_EQ(BinText(word), digits) << word;
        const BinaryDigits array = BinDigits(word);
        ASSERT_EQ(std::string(array.begin(), array.end()), digits) << word;
        std::snprintf(expected, sizeof expected, "0x%04X", static_cast<unsigned>(word));
        ASSERT_EQ(HexText(word), expected) << word;
    }
    EXPECT_EQ(BinText(0x2AAB), "0010101010101011");
    EXPECT_EQ(BinText(0x8001), "1000000000000001");
}

}  // namespace
}  // namespace veltral
