// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The DEC text: 18 digits, rounded half up to 15, fixed or exponent notation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "words/number_text.h"
#include "separator_guard.h"

namespace veltral {
namespace {

using testing::SeparatorGuard;

TEST(DecText, Table) {
    SeparatorGuard dot('.');
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.5, " 0.5"},
        {-0.5, "-0.5"},
        {0.0, " 0"},
        {-0.0, " 0"},
        {1.0, " 1"},
        {-1.0, "-1"},
        {100.0, " 100"},
        {0.0001, " 0.0001"},  // E = -3: still fixed
        {-0.0001, "-0.0001"},
        {0.00001, " 1E-5"},
        {0.00009999, " 9.999E-5"},  // E = -4: exponent notation
        {-0.000012345, "-1.2345E-5"},
        {0.33333333333333333, " 0.333333333333333"},
        {-0.6666666666666667, "-0.666666666666667"},
        {0.12345678901234567, " 0.123456789012346"},
        {123.456, " 123.456"},
        {999999999999999.0, " 999999999999999"},
        {1e15, " 1E15"},
        {1234567890123456.0, " 1.23456789012346E15"},
        {2.5, " 2.5"},
        {1e-300, " 1E-300"},
        {std::numeric_limits<double>::max(), " 1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-324"},
        // Carries out of the fifteenth digit change the exponent.
        {0.9999999999999999, " 1"},
        {-0.9999999999999999, "-1"},
        {9.999999999999999e14, " 1E15"},
        {99999.99999999999, " 100000"},
        {0.00009999999999999999, " 0.0001"},
        {9.99999999999999e-5, " 9.99999999999999E-5"},
        {9.999999999999999e-5, " 0.0001"},
        {999999999999999.4, " 999999999999999"},
        {999999999999999.5, " 1E15"},
        // 0.628405658483078499720...: 18 digits give ...078500, which rounds
        // half up, although the value itself lies below the half.
        {0.6284056584830785, " 0.628405658483079"},
        {std::numeric_limits<double>::infinity(), " INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DecText(row.value), row.text);
    }
}

TEST(FloatToStr, HasNoLeadingSpace) {
    SeparatorGuard dot('.');
    EXPECT_EQ(FloatToStr(0.5), "0.5");
    EXPECT_EQ(FloatToStr(-0.0), "0");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FloatToStr, WritesTheProcessSeparator) {
    SeparatorGuard comma(',');
    EXPECT_EQ(DecText(0.5), " 0,5");
    EXPECT_EQ(DecText(-0.000012345), "-1,2345E-5");
    EXPECT_EQ(DecText(123.456), " 123,456");
    EXPECT_EQ(DecText(100.0), " 100");
    EXPECT_EQ(FloatToStr(-1.25, '.'), "-1.25");
    EXPECT_EQ(FloatToStr(1e-5, ','), "1E-5");
}

}  // namespace
}  // namespace veltral
