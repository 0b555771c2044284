// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The texts of a response as veltral-convert --response writes them.
#include "analysis/response_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace veltral {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ResponseText, FixedDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.0, 4, "0.0000"},
        {-0.0, 4, "0.0000"},
        {-0.00004, 4, "0.0000"},   // rounds to zero: no sign
        {-0.00005, 4, "-0.0001"},  // 5.0000000000000002e-05 is above the tie
        {0.00015, 4, "0.0001"},    // 1.4999999999999999e-04, below the tie
        {-6.020599913279624, 4, "-6.0206"},
        {120.25, 1, "120.2"},  // an exact tie: to even
        {0.1953125, 6, "0.195312"},
        {0.5, 6, "0.500000"},
        {-kInf, 4, "-inf"},
        {kInf, 4, "inf"},
        {6153.0, 4, "6153.0000"},
        {-20.0, 0, "-20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text);
    }
}

TEST(ResponseText, LinesAndFigures) {
    ResponseComparison c;
    c.frequencies = {0.0, 0.25, 0.5};
    c.valuesDb = {0.00001, -6.0206, -kInf};
    c.quantizedDb = {-0.00003, -6.03214, -kInf};
    c.differenceDb = {-0.00004, -0.01154, 0.0};
    EXPECT_EQ(ResponseLine(c, 0), "0.000000\t0.0000\t0.0000\t0.0000");
    EXPECT_EQ(ResponseLine(c, 1), "0.250000\t-6.0206\t-6.0321\t-0.0115");
    EXPECT_EQ(ResponseLine(c, 2), "0.500000\t-inf\t-inf\t0.0000");

    ResponseFigures figures;
    figures.largestDifference = {0.212890625, -0.05231};
    figures.stopbandFloor = ResponsePoint{0.298828125, -62.43812};
    EXPECT_EQ(ResponseFiguresText(figures),
              "largest difference -0.0523 dB at f 0.212891; stopband floor -62.4381 dB at f "
              "0.298828");
    figures.stopbandFloor.reset();
    figures.largestDifference = {0.5, kInf};
    EXPECT_EQ(ResponseFiguresText(figures),
              "largest difference inf dB at f 0.500000; no stopband floor (no lobe below -20 dB)");
    figures.stopbandFloor = ResponsePoint{0.0, -kInf};
    EXPECT_EQ(ResponseFiguresText(figures),
              "largest difference inf dB at f 0.500000; stopband floor -inf dB at f 0.000000");
}

}  // namespace
}  // namespace veltral
