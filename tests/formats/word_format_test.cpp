// The general quantizer against an exact reference in integer arithmetic,
// and against the window's encoder on its own word.
#include "words/word_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "words/encoder.h"

namespace veltral {
namespace {

constexpr RoundingMode kModes[] = {RoundingMode::Round,      RoundingMode::Trunc,
                                   RoundingMode::Convergent, RoundingMode::Nearest,
                                   RoundingMode::Floor,      RoundingMode::Ceil};
constexpr WordCode kCodes[] = {WordCode::SignMagnitude, WordCode::TwosComplement,
                               WordCode::OffsetBinary};
constexpr OverflowMode kOverflows[] = {OverflowMode::Saturate, OverflowMode::Wrap,
                                       OverflowMode::Error};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The level of q/4 units by the mode's own definition on the signed value.
std::int64_t ReferenceLevel(std::int64_t quarters, RoundingMode mode) {
    const std::int64_t below = FloorDiv(quarters, 4);
    const std::int64_t rest = quarters - 4 * below;  // 0..3 quarters above `below`
    switch (mode) {
        case RoundingMode::Floor:
            return below;
        case RoundingMode::Ceil:
            return below + (rest > 0 ? 1 : 0);
        case RoundingMode::Trunc:
            return quarters >= 0 || rest == 0 ? below : below + 1;
        case RoundingMode::Nearest:
            return below + (rest >= 2 ? 1 : 0);
        case RoundingMode::Round:
            if (rest == 2) return quarters > 0 ? below + 1 : below;
            return below + (rest > 2 ? 1 : 0);
        case RoundingMode::Convergent:
            if (rest == 2) return below % 2 == 0 ? below : below + 1;
            return below + (rest > 2 ? 1 : 0);
    }
    return 0;
}

struct Expected {
    std::uint32_t word;
    std::int64_t level;
    bool overflowed;
};

Expected Reference(std::int64_t quarters, int bits, WordCode code, RoundingMode mode,
                   OverflowMode overflow) {
    const std::int64_t half = std::int64_t{1} << (bits - 1);
    const std::int64_t lowest = code == WordCode::SignMagnitude ? -(half - 1) : -half;
    const std::int64_t highest = half - 1;
    std::int64_t level = ReferenceLevel(quarters, mode);
    const bool overflowed = level < lowest || level > highest;
    if (overflowed && overflow == OverflowMode::Wrap) {
        if (code == WordCode::SignMagnitude) {
            const std::int64_t magnitude = (level < 0 ? -level : level) % half;
            level = level < 0 ? -magnitude : magnitude;
        } else {
            level = ((level % (2 * half)) + 2 * half) % (2 * half);
            if (level >= half) level -= 2 * half;
        }
    } else if (overflowed) {
        level = level < lowest ? lowest : highest;
    }
    std::uint64_t word = 0;
    switch (code) {
        case WordCode::SignMagnitude:
            word = level < 0 ? static_cast<std::uint64_t>(half - level)
                             : static_cast<std::uint64_t>(level);
            break;
        case WordCode::TwosComplement:
            word = static_cast<std::uint64_t>(level < 0 ? level + 2 * half : level);
            break;
        case WordCode::OffsetBinary:
            word = static_cast<std::uint64_t>(level + half);
            break;
    }
    return {static_cast<std::uint32_t>(word), level, overflowed};
}

// Every quarter unit from beyond the negative end to beyond the positive end:
// the exact levels (q % 4 == 0), the ties (q % 4 == 2) and the values between.
// The doubles a hair beside a level or tie round as the quarter on the same
// side does, so they are checked against that quarter's reference.
TEST(Quantizer, EveryModeMatchesTheExactReferenceForSmallWords) {
    for (int bits = 4; bits <= 8; ++bits) {
        for (int frac = 0; frac < bits; ++frac) {
            for (WordCode code : kCodes) {
                for (RoundingMode mode : kModes) {
                    for (OverflowMode overflow : kOverflows) {
                        const WordFormat format{bits, frac, code};
                        const Quantizer quantize(format, mode, overflow);
                        const std::int64_t reach = std::int64_t{4} << (bits + 1);
                        for (std::int64_t q = -reach; q <= reach; ++q) {
                            const double x = std::ldexp(static_cast<double>(q), -frac - 2);
                            struct Probe {
                                double value;
                                std::int64_t quarters;
                            };
                            const Probe probes[] = {{x, q},
                                                    {std::nextafter(x, HUGE_VAL), q + 1},
                                                    {std::nextafter(x, -HUGE_VAL), q - 1}};
                            for (const Probe& probe : probes) {
                                const QuantizedValue got = quantize(probe.value);
                                const Expected want =
                                    Reference(probe.quarters, bits, code, mode, overflow);
                                if (got.word != want.word || got.level != want.level ||
                                    got.overflowed != want.overflowed) {
                                    FAIL() << DescribeQuantization(format, mode, overflow)
                                           << ": value " << probe.value << " gives word "
                                           << got.word << " level " << got.level << " overflowed "
                                           << got.overflowed << ", not " << want.word << " "
                                           << want.level << " " << want.overflowed;
                                }
                                if (q % 2 != 0) break;  // a hair beside only levels and ties
                            }
                        }
                    }
                }
            }
        }
    }
}

// Far beyond the range, wrapping still keeps exactly the low bits: whole
// periods of the word, added away from zero, change nothing.
TEST(Quantizer, WrapIsExactForLargeValues) {
    for (WordCode code : kCodes) {
        for (RoundingMode mode : kModes) {
            const int bits = 8;
            const int frac = 3;
            const Quantizer quantize({bits, frac, code}, mode, OverflowMode::Wrap);
            const int periodBits = code == WordCode::SignMagnitude ? bits - 1 : bits;
            for (std::int64_t q : {-13, -6, -2, 0, 1, 2, 5, 31, 402}) {
                for (std::int64_t periods :
                     {std::int64_t{1}, std::int64_t{1} << 20, (std::int64_t{1} << 40) + 3}) {
                    const std::int64_t whole = periods << (periodBits + 2);
                    const std::int64_t shifted = q < 0 ? q - whole : q + whole;
                    const double x = std::ldexp(static_cast<double>(shifted), -frac - 2);
                    ASSERT_EQ(std::ldexp(x, frac + 2), static_cast<double>(shifted));  // exact
                    SCOPED_TRACE(std::string(RoundingModeName(mode)) + " " +
                                 std::string(CodeName(code)) + " " + std::to_string(x));
                    const Expected small = Reference(q, bits, code, mode, OverflowMode::Wrap);
                    const QuantizedValue got = quantize(x);
                    EXPECT_EQ(got.word, small.word);
                    EXPECT_EQ(got.level, small.level);
                    EXPECT_TRUE(got.overflowed);
                    // And the same far out on the other side.
                    const Expected negated = Reference(-q, bits, code, mode, OverflowMode::Wrap);
                    EXPECT_EQ(quantize(-x).word, negated.word);
                }
            }
        }
    }
}

TEST(Quantizer, InfinitiesAndHugeValuesSaturateInEveryOverflowMode) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kMax = std::numeric_limits<double>::max();
    for (WordCode code : kCodes) {
        for (OverflowMode overflow : kOverflows) {
            const WordFormat format{12, 5, code};
            const Quantizer quantize(format, RoundingMode::Round, overflow);
            SCOPED_TRACE(DescribeQuantization(format, RoundingMode::Round, overflow));
            for (double x : {kInf, -kInf}) {
                const QuantizedValue q = quantize(x);
                EXPECT_EQ(q.level, x > 0 ? format.maxLevel() : format.minLevel());
                EXPECT_EQ(q.word, format.WordOf(q.level));
                EXPECT_TRUE(q.overflowed);
            }
            if (overflow == OverflowMode::Wrap) {
                EXPECT_EQ(quantize(kMax).level, 0);  // a multiple of every period
                EXPECT_TRUE(quantize(kMax).overflowed);
            } else {
                EXPECT_EQ(quantize(kMax).level, format.maxLevel());
                EXPECT_EQ(quantize(-1e300).level, format.minLevel());
            }
        }
    }
    const QuantizedValue nan =
        Quantizer({}, RoundingMode::Round, OverflowMode::Error)(std::nan(""));
    EXPECT_EQ(nan.word, 0u);
    EXPECT_FALSE(nan.overflowed);
}

// The words of the widest formats reach every bit.
TEST(Quantizer, ThirtyTwoBitWords) {
    const double most = std::ldexp(1.0, 31);
    struct Case {
        WordCode code;
        double value;
        std::uint32_t word;
        std::int64_t level;
    };
    const Case cases[] = {
        {WordCode::TwosComplement, -most, 0x80000000u, -(std::int64_t{1} << 31)},
        {WordCode::TwosComplement, most - 1, 0x7FFFFFFFu, (std::int64_t{1} << 31) - 1},
        {WordCode::TwosComplement, -1, 0xFFFFFFFFu, -1},
        {WordCode::OffsetBinary, -most, 0x00000000u, -(std::int64_t{1} << 31)},
        {WordCode::OffsetBinary, 0, 0x80000000u, 0},
        {WordCode::SignMagnitude, -(most - 1), 0xFFFFFFFFu, -((std::int64_t{1} << 31) - 1)},
        {WordCode::SignMagnitude, -most, 0xFFFFFFFFu, -((std::int64_t{1} << 31) - 1)},
        {WordCode::SignMagnitude, -0.25, 0x00000000u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CodeName(c.code)) + " " + std::to_string(c.value));
        const QuantizedValue q =
            Quantizer({32, 0, c.code}, RoundingMode::Round, OverflowMode::Saturate)(c.value);
        EXPECT_EQ(q.word, c.word);
        EXPECT_EQ(q.level, c.level);
    }
}

// The window's word: the general quantizer gives EncodeWord's words for every
// half-unit and exact multiple of the unit out to twice the range, and for
// the values the window's limit rule is about.
TEST(Quantizer, WindowWordMatchesEncodeWord) {
    for (LimitMode limit : {LimitMode::Round, LimitMode::Trunc}) {
        const Quantizer quantize(
            {}, limit == LimitMode::Round ? RoundingMode::Round : RoundingMode::Trunc,
            OverflowMode::Saturate);
        for (int halfUnits = -(1 << 17) - 4; halfUnits <= (1 << 17) + 4; ++halfUnits) {
            const double x = std::ldexp(halfUnits, -16);
            ASSERT_EQ(quantize(x).word, static_cast<std::uint32_t>(EncodeWord(x, limit))) << x;
        }
        for (double x : {0.99999, 0.9999999, 0.99999999, 1.0, 1.5, 1e300,
                         std::numeric_limits<double>::infinity(), 4.9e-324, -0.0, -0.00001,
                         -0.00003, 0.2, 0.7, 0.95, -0.333333333333333}) {
            EXPECT_EQ(quantize(x).word, static_cast<std::uint32_t>(EncodeWord(x, limit))) << x;
            EXPECT_EQ(quantize(-x).word, static_cast<std::uint32_t>(EncodeWord(-x, limit))) << -x;
        }
    }
}

TEST(WordFormat, ValidSizesAndNames) {
    struct Case {
        WordFormat format;
        bool valid;
    };
    const Case cases[] = {
        {{2, 0, WordCode::SignMagnitude}, true},    {{2, 1, WordCode::TwosComplement}, true},
        {{1, 0, WordCode::TwosComplement}, false},  {{33, 0, WordCode::TwosComplement}, false},
        {{32, 31, WordCode::OffsetBinary}, true},   {{16, 16, WordCode::SignMagnitude}, false},
        {{16, -1, WordCode::SignMagnitude}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format.valid(), c.valid) << c.format.bits << " " << c.format.fractionBits;
    }
    for (RoundingMode mode : kModes) EXPECT_EQ(ParseRoundingMode(RoundingModeName(mode)), mode);
    for (WordCode code : kCodes) EXPECT_EQ(ParseCode(CodeName(code)), code);
    for (OverflowMode overflow : kOverflows) {
        EXPECT_EQ(ParseOverflowMode(OverflowModeName(overflow)), overflow);
    }
    EXPECT_FALSE(ParseRoundingMode("Round"));
    EXPECT_FALSE(ParseCode(""));
    EXPECT_EQ(DescribeQuantization({}, RoundingMode::Round, OverflowMode::Saturate),
              "16-bit sign-magnitude words, 15 fraction bits, mode round, overflow saturate");
    EXPECT_EQ(DescribeQuantization({4, 1, WordCode::OffsetBinary}, RoundingMode::Floor,
                                   OverflowMode::Wrap),
              "4-bit offset binary words, 1 fraction bit, mode floor, overflow wrap");
}

}  // namespace
}  // namespace veltral
