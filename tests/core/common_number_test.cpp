// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The fast way to the common number: the table of wide powers of five
// against 5^q worked out exactly, the integer step against known answers
// and std::from_chars, decimals next to every kind of midpoint between two
// doubles against the side of it they lie on, and every short text and
// many long ones against the exact scanner.
#include "words/common_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "big_unsigned.h"
#include "words/decimal_scanner.h"
#include "words/float_chars.h"
#include "words/number_text.h"

namespace veltral {
namespace {

using testing::BigUnsigned;

#ifdef VELTRAL_SHORT_DIFFERENTIAL
constexpr int kScale = 1;  // sanitizer builds: a tenth of the cases
#else
constexpr int kScale = 10;
#endif

std::uint64_t Bits(double v) { return BitCast<std::uint64_t>(v); }

// What the exact scanner alone makes of a text.
ParseStatus ScannerReads(std::string_view text, double& out) {
    DecimalScanner scanner;
    if (!scanner.feed(text)) return ParseStatus::Invalid;
    return scanner.finish(out);
}

// The double std::from_chars reads from "W e Q".
double FromChars(std::uint64_t w, std::int64_t q) {
    const std::string text = std::to_string(w) + "e" + std::to_string(q);
    double value = 0.0;
    veltral::FromChars(text.data(), text.data() + text.size(), value);
    return value;
}

bool IsNormal(double v) { return std::isnormal(v); }

// Whether w * 10^q is exactly halfway between two doubles of the normal
// range: n * 2^t with n odd and of 54 bits.
bool IsMidpoint(std::uint64_t w, std::int64_t q) {
    BigUnsigned n(w);
    if (q < 0) {
        // 5^-q must divide w.
        for (std::int64_t i = 0; i < -q; ++i) {
            BigUnsigned rest = n;
            if (rest.divide(5) != 0) return false;
            n = rest;
        }
    } else {
        for (std::int64_t i = 0; i < q; ++i) n.multiply(5);
    }
    while (!n.isZero() && n.word(0) % 2 == 0) n.shiftRight(1);
    return n.bitLength() == 54;
}

TEST(WidePowersOfFive, EveryEntryHoldsTheLeading128BitsOf5ToTheQ) {
    for (int q = kWidePowersOfFiveLowest; q <= kWidePowersOfFiveHighest; ++q) {
        SCOPED_TRACE(q);
        BigUnsigned expected;
        int shift = 0;  // floor(log2 5^q) - 127
        bool exact = false;
        if (q >= 0) {
            const BigUnsigned power = BigUnsigned::Power(5, q);
            const int length = power.bitLength();
            expected = power;
            if (length >= 128) {
                expected.shiftRight(length - 128);
            } else {
                expected.shiftLeft(128 - length);
            }
            shift = length - 128;
            exact = length <= 128;
        } else {
            const BigUnsigned power = BigUnsigned::Power(5, -q);
            expected = BigUnsigned::PowerOfTwoOver(power.bitLength() + 127, power);
            shift = -power.bitLength() - 127;
        }
        ASSERT_EQ(expected.bitLength(), 128);
        const WidePowerOfFive entry = WidePowerOfFiveAt(q);
        EXPECT_EQ(entry.high, expected.word(64));
        EXPECT_EQ(entry.low, expected.word(0));
        EXPECT_EQ(WidePowerOfFiveShift(q), shift);
        // The step takes 5^q as exact for q = 0..55, and only then.
        EXPECT_EQ(exact, q >= 0 && q <= 55);
    }
}

TEST(EiselLemireToDouble, KnownAnswers) {
    struct Row {
        std::uint64_t w;
        int q;
        bool decided;
        double value;  // when decided
    };
    const double max = std::numeric_limits<double>::max();
    const double minNormal = std::numeric_limits<double>::min();
    const Row rows[] = {
        {1, 0, true, 1.0},
        {5, -1, true, 0.5},
        {1, -1, true, 0.1},
        {3, -1, true, 0.3},
        {15, -1, true, 1.5},
        {18446744073709551615u, 0, true, 18446744073709551616.0},
        {18446744073709551615u, -19, true, 1.8446744073709552},
        // 2^53 + 1 and + 3 lie halfway (5^0 is exact): ties to even.
        {9007199254740993u, 0, true, 9007199254740992.0},
        {9007199254740995u, 0, true, 9007199254740996.0},
        {9007199254740993u, 3, true, 9007199254740993e3},
        // 4503599627370496.5 is halfway too, but 5^-1 is not exact: left to
        // the exact path, which cannot be told from just above or below.
        {45035996273704965u, -1, false, 0.0},
        {45035996273704975u, -1, false, 0.0},
        // Just off the halfway point, decided.
        {450359962737049651u, -2, true, 4503599627370497.0},
        {450359962737049649u, -2, true, 4503599627370496.0},
        {17976931348623157u, 292, true, max},
        {17976931348623159u, 292, false, 0.0},  // overflows
        {1, 309, false, 0.0},
        {22250738585072014u, -324, true, minNormal},
        {22250738585072011u, -324, false, 0.0},  // subnormal
        {49406564584124654u, -340, false, 0.0},  // the smallest subnormal
        {1, -400, false, 0.0},                   // beyond the table
        {7, 1000, false, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.w) + "e" + std::to_string(row.q));
        for (const bool negative : {false, true}) {
            double value = 12345.0;
            ASSERT_EQ(EiselLemireToDouble(row.w, row.q, negative, value), row.decided);
            if (row.decided) {
                EXPECT_EQ(Bits(value), Bits(negative ? -row.value : row.value));
            } else {
                EXPECT_EQ(value, 12345.0);  // untouched
            }
        }
    }
}

// Every width of w and every q of the table, also where the division is
// exact (DecimalToDouble divides there when it may): the same double as
// std::from_chars, and decided wherever the value is a normal double.
TEST(EiselLemireToDouble, DecidesAsFromCharsDoes) {
    std::mt19937_64 random(25);
    int decided = 0;
    for (int i = 0; i < 100000 * kScale; ++i) {
        const int width = 1 + static_cast<int>(random() % 64);
        const std::uint64_t w = std::max<std::uint64_t>(1, random() >> (64 - width));
        const int q = i % 4 == 0 ? static_cast<int>(random() % 45) - 22
                                 : kWidePowersOfFiveLowest +
                                       static_cast<int>(random() % kWidePowersOfFiveCount);
        const double expected = FromChars(w, q);
        double value = 0.0;
        const bool negative = (i & 1) != 0;
        if (EiselLemireToDouble(w, q, negative, value)) {
            ++decided;
            ASSERT_EQ(Bits(value), Bits(negative ? -expected : expected)) << w << "e" << q;
            double viaDecimal = 0.0;
            ASSERT_TRUE(DecimalToDouble(w, q, negative, viaDecimal));
            ASSERT_EQ(Bits(viaDecimal), Bits(value)) << w << "e" << q;
        } else if (IsNormal(expected)) {
            // Only an exact midpoint between two doubles comes close enough
            // to one for the step to give up.
            ASSERT_TRUE(IsMidpoint(w, q)) << w << "e" << q << " left undecided";
        }
    }
    EXPECT_GT(decided, 30000 * kScale);
}

// The exact decimal of the midpoint between a (finite, above zero) and the
// next double up: its digits and the power of ten that follows them.
struct ExactDecimal {
    std::string digits;
    int exponent = 0;  // the value is digits * 10^exponent
};

ExactDecimal MidpointAbove(double a) {
    const auto bits = Bits(a);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    // (2m + 1) * 2^(e - 1): an integer, or (2m + 1) * 5^k / 10^k.
    BigUnsigned n(2 * m + 1);
    ExactDecimal result;
    if (e - 1 >= 0) {
        n.shiftLeft(e - 1);
    } else {
        int k = 1 - e;
        result.exponent = -k;
        for (; k >= 13; k -= 13) n.multiply(1220703125u);  // 5^13
        n.multiply(static_cast<std::uint32_t>(std::pow(5, k)));
    }
    result.digits = n.decimal();
    return result;
}

// The first `count` digits of `digits`, plus one in the last place when
// `up` (a carry may make them one digit longer), and the power of ten of
// their last place.
ExactDecimal Cut(const ExactDecimal& exact, std::size_t count, bool up) {
    ExactDecimal cut{exact.digits.substr(0, count),
                     exact.exponent + static_cast<int>(exact.digits.size() - count)};
    if (up) {
        std::size_t i = cut.digits.size();
        while (i > 0 && cut.digits[i - 1] == '9') cut.digits[--i] = '0';
        if (i == 0) {
            cut.digits.insert(0, 1, '1');
        } else {
            ++cut.digits[i - 1];
        }
    }
    return cut;
}

// A decimal as a sample file may hold it: with or without a sign, in fixed
// notation where that stays short, otherwise in one of the exponent forms.
std::string Token(const ExactDecimal& decimal, bool negative, unsigned layout) {
    std::string text = negative ? "-" : layout % 5 == 0 ? "+" : "";
    const int length = static_cast<int>(decimal.digits.size());
    const int point = length + decimal.exponent;  // digits before the point
    if (layout % 3 == 0 && point > -30 && point <= 30) {
        if (point <= 0) {
            text += "0." + std::string(static_cast<std::size_t>(-point), '0') + decimal.digits;
        } else if (point >= length) {
            text += decimal.digits + std::string(static_cast<std::size_t>(point - length), '0');
        } else {
            text += decimal.digits.substr(0, static_cast<std::size_t>(point)) + "." +
                    decimal.digits.substr(static_cast<std::size_t>(point));
        }
        return text;
    }
    if (layout % 3 == 1) {  // all digits before the point: "DDDDe-X"
        return text + decimal.digits + (layout % 2 ? "e" : "E") + std::to_string(decimal.exponent);
    }
    // "d.ddde±X"
    text += decimal.digits.substr(0, 1) + "." + decimal.digits.substr(1) + "e";
    const int exponent = point - 1;
    if (exponent >= 0 && layout % 2 == 0) text += "+";
    return text + std::to_string(exponent);
}

// Doubles whose midpoints with the next one up are worth reading near:
// random ones of every binade, powers of two (where the gap below is half
// the gap above), the edges of the range and the integers where doubles
// stop being dense.
std::vector<double> MidpointBases(int count) {
    std::vector<double> bases = {std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min(),
                                 std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                 std::nextafter(std::numeric_limits<double>::max(), 0.0),
                                 9007199254740992.0,
                                 4503599627370496.0,
                                 1.0,
                                 std::nextafter(1.0, 0.0),
                                 0.1,
                                 0.5,
                                 0.999969482421875};
    for (int p = -1022; p <= 1022; p += 7) bases.push_back(std::ldexp(1.0, p));
    std::mt19937_64 random(1);
    while (static_cast<int>(bases.size()) < count) {
        const std::uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFu;  // finite, below the largest
        bases.push_back(BitCast<double>(bits | (bases.size() % 2 ? 0 : 0x3F00000000000000u)));
    }
    return bases;
}

// The digits of a token's mantissa from its first non-zero one on.
std::size_t SignificantDigitsOf(std::string_view token) {
    token = token.substr(0, token.find_first_of("eE"));
    const std::size_t first = token.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    std::size_t count = 0;
    for (const char c : token.substr(first)) count += c >= '0' && c <= '9' ? 1 : 0;
    return count;
}

// 18 or 19 significant digits of a midpoint, cut below it or raised above
// it, lie closer to it than any other midpoint or double: they read as the
// double on their side. The fast path must decide every one of them in the
// normal range, for no decimal of 19 digits comes within 2^-64 of a
// midpoint's size of it. Longer cuts and the exact midpoints themselves
// (ties to even) go to the exact path.
TEST(ReadCommonNumber, DecimalsNextToAMidpointReadAsTheirSide) {
    int cases = 0;
    unsigned layout = 0;
    for (const double a : MidpointBases(300 * kScale)) {
        const double b = std::nextafter(a, std::numeric_limits<double>::infinity());
        const ExactDecimal midpoint = MidpointAbove(a);
        const double even = (Bits(a) & 1) == 0 ? a : b;
        const bool normal = IsNormal(a) && IsNormal(b);
        for (const std::size_t count : {std::size_t{18}, std::size_t{19}, std::size_t{20},
                                        std::size_t{24}, std::size_t{40}, std::size_t{800}}) {
            for (const bool up : {false, true}) {
                // Cut where only zeros follow, the digits are the midpoint's.
                const bool exact =
                    count >= midpoint.digits.size() ||
                    (!up && midpoint.digits.find_first_not_of('0', count) == std::string::npos);
                if (count >= midpoint.digits.size() && up) continue;
                const ExactDecimal decimal = exact ? midpoint : Cut(midpoint, count, up);
                const double side = exact ? even : up ? b : a;
                for (const bool negative : {false, true}) {
                    const std::string token = Token(decimal, negative, layout++);
                    SCOPED_TRACE(token);
                    ++cases;
                    double value = 12345.0;
                    ASSERT_EQ(ParseNumber(token, '.', value), ParseStatus::Ok);
                    ASSERT_EQ(Bits(value), Bits(negative ? -side : side));
                    double fast = 12345.0;
                    const char* const end = token.data() + token.size();
                    const char* const stop = ReadCommonNumber(token.data(), end, fast);
                    if (stop != nullptr) {
                        ASSERT_EQ(stop, end);
                        ASSERT_EQ(Bits(fast), Bits(value));
                    }
                    if (!exact && SignificantDigitsOf(token) <= 19 && normal) {
                        ASSERT_NE(stop, nullptr) << "left to the exact path";
                    }
                }
            }
        }
    }
    EXPECT_GT(cases, 2000 * kScale);
}

// Every text of up to six characters over the bytes that matter to the
// syntax: ParseNumber, fast path first, reads it as the exact scanner does;
// where the fast path stops, what it read is a number, the scanner's.
TEST(ReadCommonNumber, EveryShortTextReadsAsTheScanner) {
    const char alphabet[] = {'0', '1', '9', '.', 'e', 'E', '+', '-', 'x', ' '};
    constexpr int kSymbols = sizeof alphabet;
    std::string text;
    for (int length = 0; length <= 6; ++length) {
        int total = 1;
        for (int i = 0; i < length; ++i) total *= kSymbols;
        text.assign(static_cast<std::size_t>(length), '0');
        for (int index = 0; index < total; ++index) {
            for (int i = 0, rest = index; i < length; ++i, rest /= kSymbols) {
                text[static_cast<std::size_t>(i)] = alphabet[rest % kSymbols];
            }
            double expected = 12345.0;
            const ParseStatus status = ScannerReads(text, expected);
            double value = 12345.0;
            ASSERT_EQ(ParseNumber(text, '.', value), status) << text;
            if (status == ParseStatus::Ok) {
                ASSERT_EQ(Bits(value), Bits(expected)) << text;
            }
            double fast = 12345.0;
            const char* const stop = ReadCommonNumber(text.data(), text.data() + text.size(), fast);
            if (stop != nullptr) {
                double prefix = 0.0;
                const std::string_view read(text.data(),
                                            static_cast<std::size_t>(stop - text.data()));
                ASSERT_EQ(ScannerReads(read, prefix), ParseStatus::Ok) << text;
                ASSERT_EQ(Bits(fast), Bits(prefix)) << text;
            }
        }
    }
}

// A random token built from the pieces of the syntax, with runs of digits
// around the fast path's limits (19 significant digits, 16 at once, three
// exponent digits), leading and trailing zeros, and now and then a byte
// that does not belong.
std::string RandomToken(std::mt19937_64& random) {
    auto digits = [&](int count) {
        std::string run;
        for (int i = 0; i < count; ++i) run += static_cast<char>('0' + random() % 10);
        return run;
    };
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string token;
    if (pick(3) == 0) token += pick(2) ? '-' : '+';
    if (pick(4) == 0) token += std::string(static_cast<std::size_t>(pick(25)), '0');
    token += digits(pick(4) == 0 ? pick(24) : pick(3));
    if (pick(6) != 0) {
        token += '.';
        if (pick(4) == 0) token += std::string(static_cast<std::size_t>(pick(30)), '0');
        token += digits(pick(4) == 0 ? pick(40) : 14 + pick(6));
        if (pick(5) == 0) token += std::string(static_cast<std::size_t>(pick(6)), '0');
    }
    if (pick(4) == 0) {
        token += pick(2) ? 'e' : 'E';
        if (pick(2) == 0) token += pick(2) ? '-' : '+';
        token += digits(pick(5));
    }
    if (pick(40) == 0 && !token.empty()) {
        token[static_cast<std::size_t>(pick(static_cast<int>(token.size())))] = "x.e,+-"[pick(6)];
    }
    return token;
}

// Long tokens, alone (the bytes end with them) and with a file's next
// lines behind them (the fast path's words reach past the token).
TEST(ReadCommonNumber, LongTokensReadAsTheScannerWithAnythingBehindThem) {
    std::mt19937_64 random(19);
    int fast = 0;
    for (int i = 0; i < 50000 * kScale; ++i) {
        const std::string token = RandomToken(random);
        SCOPED_TRACE(token);
        double expected = 12345.0;
        const ParseStatus status = ScannerReads(token, expected);
        double value = 12345.0;
        ASSERT_EQ(ParseNumber(token, '.', value), status);
        if (status == ParseStatus::Ok) {
            ASSERT_EQ(Bits(value), Bits(expected));
        }
        for (const std::string_view after : {"", "\r\n-0.12345678901234567\r\n", "\n9999999999"}) {
            const std::string text = token + std::string(after);
            const char* const tokenEnd = text.data() + token.size();
            double read = 12345.0;
            const char* const stop = ReadCommonNumber(text.data(), text.data() + text.size(), read);
            if (stop == nullptr || stop > tokenEnd) {
                // Past the token only where the bytes behind continue a number.
                ASSERT_TRUE(stop == nullptr || !after.empty());
                continue;
            }
            double prefix = 0.0;
            const std::string_view taken(text.data(), static_cast<std::size_t>(stop - text.data()));
            ASSERT_EQ(ScannerReads(taken, prefix), ParseStatus::Ok);
            ASSERT_EQ(Bits(read), Bits(prefix));
            if (stop == tokenEnd) {
                ASSERT_EQ(status, ParseStatus::Ok);
                ++fast;
            }
        }
    }
    EXPECT_GT(fast, 50000 * kScale);  // of 150000 readings
}

}  // namespace
}  // namespace veltral
