// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The general quantizer against an exact reference in integer arithmetic,
// and against the window's encoder on its own word.
#include "words/word_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "every_word_choice.h"
#include "words/encoder.h"
#include "words/float_chars.h"

namespace veltral {

std::ostream& operator<<(std::ostream& out, const Level& level) {
    return out << (level.negative ? "-" : "") << level.magnitude;
}

namespace {

using testing::kCodes;
using testing::kModes;
using testing::kOverflows;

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
        case RoundingMode::HalfZero:
            if (rest == 2) return quarters > 0 ? below : below + 1;
            return below + (rest > 2 ? 1 : 0);
        case RoundingMode::HalfDown:
            return below + (rest > 2 ? 1 : 0);
        case RoundingMode::HalfOdd:
            if (rest == 2) return below % 2 != 0 ? below : below + 1;
            return below + (rest > 2 ? 1 : 0);
    }
    return 0;
}

struct Expected {
    std::uint64_t word;
    std::int64_t level;
    bool overflowed;
};

Expected Reference(std::int64_t quarters, int bits, WordCode code, RoundingMode mode,
                   OverflowMode overflow) {
    const std::int64_t half = std::int64_t{1} << (bits - 1);
    const bool unsignedCode = code == WordCode::Unsigned;
    const std::int64_t lowest = unsignedCode                    ? 0
                                : code == WordCode::SignMagnitude ? -(half - 1)
                                                                  : -half;
    const std::int64_t highest = unsignedCode ? 2 * half - 1 : half - 1;
    std::int64_t level = ReferenceLevel(quarters, mode);
    const bool overflowed = level < lowest || level > highest;
    if (overflowed && overflow == OverflowMode::Wrap) {
        if (code == WordCode::SignMagnitude) {
            const std::int64_t magnitude = (level < 0 ? -level : level) % half;
            level = level < 0 ? -magnitude : magnitude;
        } else {
            level = ((level % (2 * half)) + 2 * half) % (2 * half);
            if (level >= half && !unsignedCode) level -= 2 * half;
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
        case WordCode::Unsigned:
            word = static_cast<std::uint64_t>(level);
            break;
    }
    return {word, level, overflowed};
}

// Every quarter unit from beyond the negative end to beyond the positive end:
// the exact levels (q % 4 == 0), the ties (q % 4 == 2) and the values between.
// The doubles a hair beside a level or tie round as the quarter on the same
// side does, so they are checked against that quarter's reference.
// Fraction bits beyond the word and below zero take their turn too.
TEST(Quantizer, EveryModeMatchesTheExactReferenceForSmallWords) {
    for (int bits = 4; bits <= 8; ++bits) {
        for (int frac = -3; frac <= bits + 3; ++frac) {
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
                                if (got.word != want.word || got.level != Level::of(want.level) ||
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
                    EXPECT_EQ(got.level, Level::of(small.level));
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
                EXPECT_EQ(q.word, format.wordOf(q.level));
                EXPECT_TRUE(q.overflowed);
            }
            if (overflow == OverflowMode::Wrap) {
                EXPECT_EQ(quantize(kMax).level, Level{});  // a multiple of every period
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

// With F < 0 the scaled magnitude of a tiny value lies below every double:
// what counts, that it is not 0, still decides the directed modes, in the
// single value and in the array's short path alike.
TEST(Quantizer, TinyValuesScaledDownKeepTheirSide) {
    struct Case {
        int frac;
        RoundingMode mode;
        double value;
        std::int64_t level;
    };
    const double tiniest = std::numeric_limits<double>::denorm_min();
    const Case cases[] = {
        {-64, RoundingMode::Ceil, tiniest, 1},
        {-64, RoundingMode::Ceil, -tiniest, 0},
        {-64, RoundingMode::Floor, -tiniest, -1},
        {-64, RoundingMode::Floor, tiniest, 0},
        {-1, RoundingMode::Ceil, tiniest, 1},
        {-64, RoundingMode::Ceil, 0x1p-1000, 1},
        {-64, RoundingMode::Floor, -0x1p-1030, -1},
        {-64, RoundingMode::Round, -tiniest, 0},
        {-64, RoundingMode::Ceil, 0.0, 0},
        {-64, RoundingMode::Floor, -0.0, 0},
        {-64, RoundingMode::Ceil, 0x1p64, 1},  // exactly one unit
        {-64, RoundingMode::Floor, -0x1p63, -1},
        {-64, RoundingMode::Round, 0x1p63, 1},
        {-64, RoundingMode::HalfZero, 0x1p63, 0},
    };
    for (const Case& c : cases) {
        const WordFormat format{8, c.frac, WordCode::TwosComplement};
        const Quantizer quantize(format, c.mode, OverflowMode::Saturate);
        SCOPED_TRACE(DescribeQuantization(format, c.mode, OverflowMode::Saturate) + " " +
                     std::to_string(c.value));
        EXPECT_EQ(quantize(c.value).level, Level::of(c.level));
        std::uint8_t word = 0;
        ASSERT_EQ(quantize.encode(&c.value, &word, 1), 1u);
        EXPECT_EQ(word, format.wordOf(Level::of(c.level)));
    }
}

// The words of 32 and 64 bits reach every bit.
TEST(Quantizer, WidestWords) {
    const double most31 = std::ldexp(1.0, 31);
    const double most63 = std::ldexp(1.0, 63);
    struct Case {
        int bits;
        WordCode code;
        double value;
        std::uint64_t word;
        Level level;
    };
    const Case cases[] = {
        {32, WordCode::TwosComplement, -most31, 0x80000000u, {true, 1u << 31}},
        {32, WordCode::TwosComplement, most31 - 1, 0x7FFFFFFFu, {false, (1u << 31) - 1}},
        {32, WordCode::TwosComplement, -1, 0xFFFFFFFFu, {true, 1}},
        {32, WordCode::OffsetBinary, -most31, 0x00000000u, {true, 1u << 31}},
        {32, WordCode::OffsetBinary, 0, 0x80000000u, {}},
        {32, WordCode::SignMagnitude, -(most31 - 1), 0xFFFFFFFFu, {true, (1u << 31) - 1}},
        {32, WordCode::SignMagnitude, -most31, 0xFFFFFFFFu, {true, (1u << 31) - 1}},
        {32, WordCode::SignMagnitude, -0.25, 0x00000000u, {}},
        {32, WordCode::Unsigned, 4294967295.0, 0xFFFFFFFFu, {false, 0xFFFFFFFFu}},
        {64, WordCode::TwosComplement, -most63, 0x8000000000000000u, {true, 1ull << 63}},
        {64, WordCode::TwosComplement, most63, 0x7FFFFFFFFFFFFFFFu, {false, (1ull << 63) - 1}},
        {64, WordCode::TwosComplement, -1, ~0ull, {true, 1}},
        {64, WordCode::TwosComplement, 9007199254740993.0, 9007199254740992u,
         {false, 9007199254740992u}},  // the double nearest is 2^53
        {64, WordCode::OffsetBinary, -most63, 0, {true, 1ull << 63}},
        {64, WordCode::SignMagnitude, -most63, ~0ull, {true, (1ull << 63) - 1}},
        {64, WordCode::Unsigned, 18446744073709549568.0, 0xFFFFFFFFFFFFF800u,
         {false, 0xFFFFFFFFFFFFF800u}},
        {64, WordCode::Unsigned, 18446744073709551616.0, ~0ull, {false, ~0ull}},
        {64, WordCode::Unsigned, -0.5, 0, {}},
        {64, WordCode::Unsigned, -1e300, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " " + std::string(CodeName(c.code)) + " " +
                     std::to_string(c.value));
        const QuantizedValue q =
            Quantizer({c.bits, 0, c.code}, RoundingMode::Round, OverflowMode::Saturate)(c.value);
        EXPECT_EQ(q.word, c.word);
        EXPECT_EQ(q.level, c.level);
    }
}

// The level of m * 2^k (m below 2^53, so every step fits 64 bits) rounded
// in `mode` by its own definition, as a sign and a magnitude that may lie
// beyond the word (`beyond` when it needs more than 64 bits).
struct WideReference {
    bool negative;
    std::uint64_t magnitude;
    bool beyond;
};

WideReference WideLevel(double value, int frac, RoundingMode mode) {
    const std::uint64_t bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) m |= std::uint64_t{1} << 52;
    const int k = (biased == 0 ? 1 : biased) - 1075 + frac;
    if (k >= 0) {
        if (m != 0 && k > std::countl_zero(m)) return {negative, 0, true};
        return {negative, m << k, false};
    }
    const std::uint64_t whole = -k >= 64 ? 0 : m >> -k;
    // The rest against one half, as -1, 0 or +1, and whether any rest.
    int side = -1;
    bool some = false;
    if (-k >= 64) {
        some = m != 0;
        side = -k == 64 ? (m >= (std::uint64_t{1} << 63) ? 1 : -1) : -1;  // m < 2^53 < 2^63
    } else {
        const std::uint64_t rest = m & ((std::uint64_t{1} << -k) - 1);
        const std::uint64_t half = std::uint64_t{1} << (-k - 1);
        some = rest != 0;
        side = rest > half ? 1 : rest == half ? 0 : -1;
    }
    const bool odd = (whole & 1) != 0;
    bool up = false;
    switch (mode) {
        case RoundingMode::Round: up = side >= 0; break;
        case RoundingMode::Trunc: up = false; break;
        case RoundingMode::Convergent: up = side > 0 || (side == 0 && odd); break;
        case RoundingMode::Nearest: up = side > 0 || (side == 0 && !negative); break;
        case RoundingMode::Floor: up = negative && some; break;
        case RoundingMode::Ceil: up = !negative && some; break;
        case RoundingMode::HalfZero: up = side > 0; break;
        case RoundingMode::HalfDown: up = side > 0 || (side == 0 && negative); break;
        case RoundingMode::HalfOdd: up = side > 0 || (side == 0 && !odd); break;
    }
    return {negative, whole + (up ? 1 : 0), false};
}

// Words of 33 to 64 bits, saturated, against the reference on the bits of
// the double: random values of every size around the range, and the levels,
// ties and their neighbours near 2^53, where doubles stop holding fractions.
TEST(Quantizer, WideWordsMatchAnIntegerReference) {
    std::mt19937_64 random(11);
    for (int bits : {33, 40, 53, 54, 63, 64}) {
        for (WordCode code : kCodes) {
            const int frac = code == WordCode::Unsigned ? bits / 2 : bits / 2 - 1;
            const WordFormat format{bits, frac, code};
            std::vector<double> values;
            for (int i = 0; i < 2000; ++i) {
                const double unit = std::ldexp(1.0, bits - frac - 1);
                values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1.5, 1.5)(random),
                                            static_cast<int>(random() % 64) - 60) * unit);
                values.push_back(std::uniform_real_distribution<double>(-1.2, 1.2)(random) * unit);
            }
            for (std::int64_t j = -40; j <= 40; ++j) {
                const double tie = std::ldexp(static_cast<double>((std::int64_t{1} << 52) + j) + 0.5, -frac);
                values.insert(values.end(), {tie, -tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
            }
            for (RoundingMode mode : kModes) {
                const Quantizer quantize(format, mode, OverflowMode::Saturate);
                for (const double value : values) {
                    const WideReference want = WideLevel(value, frac, mode);
                    const std::uint64_t limit = want.negative ? format.maxNegativeMagnitude()
                                                              : format.maxPositiveMagnitude();
                    Level level{want.negative && want.magnitude != 0, want.magnitude};
                    const bool overflowed = want.beyond || want.magnitude > limit;
                    if (overflowed) level = want.negative ? format.minLevel() : format.maxLevel();
                    const QuantizedValue got = quantize(value);
                    if (got.level != level || got.word != format.wordOf(level) ||
                        got.overflowed != overflowed) {
                        FAIL() << DescribeQuantization(format, mode, OverflowMode::Saturate)
                               << ": " << value << " gives " << got.level << ", not " << level;
                    }
                }
            }
        }
    }
}

TEST(WordFormat, LevelsAndWordsOfEveryCodeRoundTrip) {
    for (int bits : {2, 3, 8, 16, 33, 64}) {
        for (WordCode code : kCodes) {
            const WordFormat format{bits, 0, code};
            SCOPED_TRACE(DescribeWords(format));
            const std::uint64_t mask = format.wordMask();
            for (const std::uint64_t word :
                 {std::uint64_t{0}, std::uint64_t{1}, mask, mask >> 1, (mask >> 1) + 1, mask - 1}) {
                const Level level = format.levelOf(word);
                if (code == WordCode::SignMagnitude && word == (mask >> 1) + 1) {
                    EXPECT_EQ(level, (Level{true, 0}));  // the negative zero
                }
                EXPECT_EQ(format.wordOf(level), word);
            }
            EXPECT_EQ(format.wordOf(format.minLevel()) & ~mask, 0u);
            EXPECT_EQ(format.levelOf(format.wordOf(format.maxLevel())), format.maxLevel());
            EXPECT_EQ(format.levelOf(format.wordOf(format.minLevel())), format.minLevel());
        }
    }
    EXPECT_EQ((WordFormat{64, 0, WordCode::Unsigned}).maxLevel(), (Level{false, ~0ull}));
    EXPECT_EQ((WordFormat{64, 0, WordCode::TwosComplement}).minLevel(), (Level{true, 1ull << 63}));
    EXPECT_EQ((WordFormat{8, 0, WordCode::Unsigned}).minLevel(), Level{});
}

// The window's word has two encoders: EncodeWord (the window's, and the
// default invocation's) and the general quantizer. They give the same word
// for every level and every tie of the word out to twice the range, and for
// the doubles on either side of each, in both modes.
TEST(Quantizer, WindowWordMatchesEncodeWord) {
    for (LimitMode limit : {LimitMode::Round, LimitMode::Trunc}) {
        const Quantizer quantize(
            {}, limit == LimitMode::Round ? RoundingMode::Round : RoundingMode::Trunc,
            OverflowMode::Saturate);
        for (int halfUnits = -(1 << 17) - 4; halfUnits <= (1 << 17) + 4; ++halfUnits) {
            const double x = std::ldexp(halfUnits, -16);
            for (const double probe : {x, std::nextafter(x, -HUGE_VAL), std::nextafter(x, HUGE_VAL)}) {
                ASSERT_EQ(quantize(probe).word, static_cast<std::uint64_t>(EncodeWord(probe, limit)))
                    << probe;
            }
        }
        for (double x : {0.99999, 0.9999999, 0.99999999, 1.0, 1.5, 1e300,
                         std::numeric_limits<double>::infinity(), 4.9e-324, -0.0, -0.00001,
                         -0.00003, 0.2, 0.7, 0.95, -0.333333333333333}) {
            EXPECT_EQ(quantize(x).word, static_cast<std::uint64_t>(EncodeWord(x, limit))) << x;
            EXPECT_EQ(quantize(-x).word, static_cast<std::uint64_t>(EncodeWord(-x, limit))) << -x;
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
        {{1, 0, WordCode::TwosComplement}, false},  {{65, 0, WordCode::TwosComplement}, false},
        {{64, 63, WordCode::TwosComplement}, true}, {{64, 128, WordCode::TwosComplement}, true},
        {{64, 64, WordCode::Unsigned}, true},       {{8, 129, WordCode::Unsigned}, false},
        {{32, 31, WordCode::OffsetBinary}, true},   {{16, 17, WordCode::SignMagnitude}, true},
        {{16, -64, WordCode::SignMagnitude}, true}, {{16, -65, WordCode::SignMagnitude}, false},
        {{2, 128, WordCode::SignMagnitude}, true},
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
    EXPECT_EQ(DescribeQuantization({8, 8, WordCode::Unsigned}, RoundingMode::HalfOdd,
                                   OverflowMode::Error),
              "8-bit unsigned words, 8 fraction bits, mode half-odd, overflow error");
}

}  // namespace
}  // namespace veltral
