// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The portable number texts: known texts that every build checks (the
// WebAssembly build has nothing else to compare with), then byte for byte
// against the standard library's std::to_chars and std::from_chars where it
// has them, over doubles of every exponent, exact ties and the edges of the
// range.
#include "words/float_chars.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace veltral {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLeast = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

double FromBits(std::uint64_t bits) { return BitCast<double>(bits); }

std::string Shortest(double v) {
    char text[400];
    const auto result = PortableToChars(text, text + sizeof text, v);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(text, result.ptr);
}

std::string WithPrecision(double v, std::chars_format format, int precision) {
    std::string text(2000, '?');
    const auto result =
        PortableToChars(text.data(), text.data() + text.size(), v, format, precision);
    EXPECT_EQ(result.ec, std::errc());
    return text.substr(0, static_cast<std::size_t>(result.ptr - text.data()));
}

struct ShortestCase {
    double value;
    const char* text;
};

TEST(PortableToChars, WritesTheShortestTextInTheShorterNotation) {
    const ShortestCase cases[] = {
        {0.1, "0.1"},
        {-0.0, "-0"},
        {0.0, "0"},
        {1.0, "1"},
        {0.001, "0.001"},  // as long as 1e-03: fixed wins the tie
        {0.0001, "1e-04"},
        {100.0, "100"},
        {1e15, "1e+15"},
        {123456.0, "123456"},
        {1e22, "1e+22"},
        {1e23, "1e+23"},  // 99999999999999991611392: "1" is the shortest that reads back
        {123456789012345683968.0, "123456789012345683968"},  // an integer: its own digits
        {9007199254740993.0, "9007199254740992"},
        {2.0 / 3.0, "0.6666666666666666"},
        {5e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},  // the least normal
        {2.225073858507201e-308, "2.225073858507201e-308"},    // the largest subnormal
        {kMax, "1.7976931348623157e+308"},
        {-1.5e-300, "-1.5e-300"},
        {9.5367431640625e-07, "9.5367431640625e-07"},  // 2^-20
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
        {-kNaN, "-nan"},
    };
    for (const ShortestCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Shortest(c.value), c.text);
    }
}

struct PrecisionCase {
    double value;
    std::chars_format format;
    int precision;
    std::string text;
};

TEST(PortableToChars, RoundsTheExactValueToThePrecision) {
    constexpr auto kFixed = std::chars_format::fixed;
    constexpr auto kScientific = std::chars_format::scientific;
    constexpr auto kGeneral = std::chars_format::general;
    const PrecisionCase cases[] = {
        // Exact ties go to the even digit, everything else to the nearest.
        {0.125, kFixed, 2, "0.12"},
        {0.375, kFixed, 2, "0.38"},
        {2.5, kFixed, 0, "2"},
        {3.5, kFixed, 0, "4"},
        {0.5, kFixed, 0, "0"},
        {1.5, kFixed, 0, "2"},
        {0.1, kFixed, 20, "0.10000000000000000555"},
        {0.15, kFixed, 1, "0.1"},  // 0.1499999999999999944...
        {-0.0000004, kFixed, 6, "-0.000000"},
        {0.0000005, kFixed, 6, "0.000000"},  // 4.99999999999999977e-07, just below the half
        {0.9999996, kFixed, 6, "1.000000"},
        {999999.9999996, kFixed, 6, "1000000.000000"},
        {0.0, kFixed, 3, "0.000"},
        {-0.0, kFixed, 0, "-0"},
        {kLeast, kFixed, 330, "0." + std::string(323, '0') + "4940656"},
        {1e20, kFixed, 2, "100000000000000000000.00"},
        {kMax, kFixed, 0,
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
         "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
         "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
         "168738177180919299881250404026184124858368"},
        {0.125, kScientific, 1, "1.2e-01"},
        {9.5, kScientific, 0, "1e+01"},  // 9.5 ties to the even 10
        {8.5, kScientific, 0, "8e+00"},
        {9.9999999, kScientific, 3, "1.000e+01"},
        {1e100, kScientific, 3, "1.000e+100"},
        {kLeast, kScientific, 17, "4.94065645841246544e-324"},
        {0.0, kScientific, 2, "0.00e+00"},
        {kMax, kScientific, 25, "1.7976931348623157081452742e+308"},
        {0.0001, kGeneral, 6, "0.0001"},
        {0.00001, kGeneral, 6, "1e-05"},
        {123456.0, kGeneral, 6, "123456"},
        {1234567.0, kGeneral, 6, "1.23457e+06"},
        {999999.5, kGeneral, 6, "1e+06"},  // rounds up to the next decade's notation
        {0.5, kGeneral, 0, "0.5"},
        {100.0, kGeneral, 17, "100"},
        {0.1, kGeneral, 17, "0.10000000000000001"},
        {0.0, kGeneral, 6, "0"},
        {1.0 / 3.0, kGeneral, 3, "0.333"},
        {kNaN, kFixed, 2, "nan"},
        {-kInf, kScientific, 2, "-inf"},
        {1.5, kFixed, -1, "1.500000"},  // a negative precision is 6
    };
    for (const PrecisionCase& c : cases) {
        SCOPED_TRACE(c.text + " precision " + std::to_string(c.precision));
        EXPECT_EQ(WithPrecision(c.value, c.format, c.precision), c.text);
    }
}

TEST(PortableToChars, ReportsATextThatDoesNotFit) {
    struct Case {
        double value;
        int precision;  // -2: the shortest text
        std::size_t room;
    };
    const Case cases[] = {{0.125, -2, 4}, {-1e-300, -2, 6}, {-kNaN, -2, 3},
                          {0.125, 3, 4},  {1e300, 0, 300},  {0.0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.room));
        char text[400];
        const auto result = c.precision == -2
                                ? PortableToChars(text, text + c.room, c.value)
                                : PortableToChars(text, text + c.room, c.value,
                                                  std::chars_format::fixed, c.precision);
        EXPECT_EQ(result.ec, std::errc::value_too_large);
        EXPECT_EQ(result.ptr, text + c.room);
    }
    char text[8];
    EXPECT_EQ(PortableToChars(text, text + 8, 1.0, std::chars_format::hex, 2).ec,
              std::errc::invalid_argument);
}

#if VELTRAL_HAVE_FAST_FLOAT
struct ReadCase {
    const char* text;
    std::errc ec;
    std::size_t used;  // characters read
    double value;      // for errc(); otherwise `value` must be left unchanged
};

TEST(PortableFromChars, ReadsLikeTheStandardFunction) {
    const ReadCase cases[] = {
        {"0.1", std::errc(), 3, 0.1},
        {"-2.5e-3", std::errc(), 7, -0.0025},
        {"1e", std::errc(), 1, 1.0},
        {"1e+", std::errc(), 1, 1.0},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"1.5x", std::errc(), 3, 1.5},
        {"0x10", std::errc(), 1, 0.0},
        {"-0", std::errc(), 2, -0.0},
        {"0e-99999", std::errc(), 8, 0.0},
        {"000000000000000000000000000000000000000", std::errc(), 39, 0.0},
        {"1e-310", std::errc(), 6, 1e-310},
        {"2.4703282292062328e-324", std::errc(), 23, kLeast},  // just above half the least
        {"1.7976931348623158e308", std::errc(), 22, kMax},     // below the midpoint to 2^1024
        {"inf", std::errc(), 3, kInf},
        {"-Infinity", std::errc(), 9, -kInf},
        {"infinit", std::errc(), 3, kInf},
        // Out of range: past the number, the value kept.
        {"1e400", std::errc::result_out_of_range, 5, 0},
        {"-1e400", std::errc::result_out_of_range, 6, 0},
        {"1.7976931348623159e308", std::errc::result_out_of_range, 22, 0},
        {"1e-400", std::errc::result_out_of_range, 6, 0},
        {"-0.0000001e-320", std::errc::result_out_of_range, 15, 0},
        {"2.4703282292062327e-324", std::errc::result_out_of_range, 23, 0},
        // No number.
        {"", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"+1", std::errc::invalid_argument, 0, 0},
        {"e5", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"--1", std::errc::invalid_argument, 0, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        double value = 42.0;
        const auto result = PortableFromChars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(result.ec, c.ec);
        EXPECT_EQ(result.ptr - text.data(), static_cast<std::ptrdiff_t>(c.used));
        const double expected = c.ec == std::errc() ? c.value : 42.0;
        EXPECT_EQ(BitCast<std::uint64_t>(value), BitCast<std::uint64_t>(expected));
    }
    double value = 42.0;
    const char* nan = "nan(x1)";
    EXPECT_EQ(PortableFromChars(nan, nan + 7, value).ptr, nan + 7);
    EXPECT_TRUE(std::isnan(value));
}
#endif

// Doubles where a text could go wrong: every exponent, subnormals, powers
// of two (unequal gaps to the neighbours) and of ten with their
// neighbours, integers next to 2^53, samples in -1..1, and exact ties.
std::vector<double> EdgeAndRandomDoubles(int randomCount) {
    std::vector<double> values = {kLeast, kMax, 0.0, -0.0, 1.0, 0.1, 0.2, 0.3};
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, kInf)});
    }
    for (int e = -323; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, kInf)});
    }
    for (int i = -40; i <= 40; ++i) values.push_back(9007199254740992.0 + 2 * i);
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> samples(-1.0, 1.0);
    for (int i = 0; i < randomCount; ++i) {
        values.push_back(FromBits(random()));
        values.push_back(samples(random));
        values.push_back(std::ldexp(static_cast<double>(random() % 4096), -10));  // k / 1024
    }
    return values;
}

#if VELTRAL_HAS_STD_TO_CHARS
std::string StdText(double v, const std::chars_format* format, int precision) {
    char text[2000];
    const auto result = format == nullptr
                            ? std::to_chars(text, text + sizeof text, v)
                            : std::to_chars(text, text + sizeof text, v, *format, precision);
    return std::string(text, result.ptr);
}

TEST(PortableToChars, MatchesTheStandardLibrary) {
    const std::chars_format formats[] = {std::chars_format::fixed, std::chars_format::scientific,
                                         std::chars_format::general};
    std::mt19937_64 random(8);
    for (const double v : EdgeAndRandomDoubles(6000)) {
        if (std::isnan(v)) continue;  // the sign of a NaN from random bits is the library's choice
        ASSERT_EQ(Shortest(v), StdText(v, nullptr, 0)) << std::hexfloat << v;
        const std::chars_format& format = formats[random() % 3];
        // Mostly the precisions of the number texts; now and then one far beyond.
        const int precision =
            random() % 8 == 0 ? static_cast<int>(random() % 800) : static_cast<int>(random() % 20);
        ASSERT_EQ(WithPrecision(v, format, precision), StdText(v, &format, precision))
            << std::hexfloat << v << " format " << static_cast<int>(format) << " precision "
            << precision;
    }
}
#endif

#if VELTRAL_HAS_STD_FROM_CHARS && VELTRAL_HAVE_FAST_FLOAT
TEST(PortableFromChars, MatchesTheStandardLibrary) {
    std::mt19937_64 random(13);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    std::vector<std::string> texts;
    for (const double v : EdgeAndRandomDoubles(3000)) {
        char text[400];
        texts.emplace_back(text, std::to_chars(text, text + sizeof text, v).ptr);
        // The midpoint to the neighbour above, to 40 digits: ties and near-ties.
        const double next = std::nextafter(v, kInf);
        if (std::isfinite(v) && std::isfinite(next) && LDBL_MANT_DIG >= 64) {
            const long double middle = (static_cast<long double>(v) + next) / 2;
            std::snprintf(text, sizeof text, "%.40Le", middle);
            texts.emplace_back(text);
        }
    }
    for (int i = 0; i < 20000; ++i) {
        // Long mantissas with exponents past both ends of the range.
        std::string text = random() % 2 ? "-" : "";
        text += digits(1 + static_cast<int>(random() % 30));
        if (random() % 2) {
            text += '.';
            text += digits(static_cast<int>(random() % 30));
        }
        text += 'e';
        text += std::to_string(static_cast<int>(random() % 800) - 400);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double portable = 42.0, standard = 42.0;
        const char* const end = text.data() + text.size();
        const auto ours = PortableFromChars(text.data(), end, portable);
        const auto theirs = std::from_chars(text.data(), end, standard);
        ASSERT_EQ(ours.ec, theirs.ec) << text;
        ASSERT_EQ(ours.ptr, theirs.ptr) << text;
        ASSERT_EQ(BitCast<std::uint64_t>(portable), BitCast<std::uint64_t>(standard)) << text;
    }
}
#endif

}  // namespace
}  // namespace veltral
