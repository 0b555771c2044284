// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The two responses side by side, their difference, and the figures that
// sum them up: the largest difference and the stopband floor.
#include "analysis/response_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "analysis/frequency_response.h"

namespace veltral {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ResponseComparison, BothResponsesOnTheSamePoints) {
    const std::vector<double> values{0.1, 0.3, 0.3, 0.1};
    const std::vector<double> quantized{0.125, 0.25, 0.25, 0.125};
    const ResponseComparison c = CompareResponses(values, quantized, 16);
    const std::vector<double> v = MagnitudeResponse(values, 16);
    const std::vector<double> q = MagnitudeResponse(quantized, 16);
    ASSERT_EQ(c.frequencies.size(), 17u);
    ASSERT_EQ(c.valuesDb.size(), 17u);
    ASSERT_EQ(c.quantizedDb.size(), 17u);
    ASSERT_EQ(c.differenceDb.size(), 17u);
    for (std::size_t k = 0; k <= 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(c.frequencies[k], static_cast<double>(k) / 32);
        EXPECT_EQ(c.valuesDb[k], MagnitudeDecibels(v[k]));
        EXPECT_EQ(c.quantizedDb[k], MagnitudeDecibels(q[k]));
        if (k < 16) {
            EXPECT_EQ(c.differenceDb[k], c.quantizedDb[k] - c.valuesDb[k]);
        }
    }
    // Symmetric taps of an even count pass nothing at 0.5.
    EXPECT_EQ(c.valuesDb[16], -kInf);
    EXPECT_EQ(c.differenceDb[16], 0.0);
    EXPECT_THROW(CompareResponses(values, std::vector<double>(3, 0.0), 16), std::invalid_argument);
}

TEST(ResponseComparison, DifferenceOfDecibels) {
    struct Case {
        double quantized, values, difference;
    };
    const Case cases[] = {
        {-3.0, -1.0, -2.0},    {-40.0, -60.5, 20.5}, {-kInf, -kInf, 0.0},
        {-kInf, -30.0, -kInf}, {-30.0, -kInf, kInf}, {kInf, kInf, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quantized) + " against " + std::to_string(c.values));
        EXPECT_EQ(DecibelDifference(c.quantized, c.values), c.difference);
    }
}

// A comparison of the quantized response `q` against a flat 0 dB one over
// f = 0, 1/8, 2/8, ...
ResponseComparison Against0dB(const std::vector<double>& q) {
    ResponseComparison c;
    for (std::size_t k = 0; k < q.size(); ++k) {
        c.frequencies.push_back(static_cast<double>(k) / 8);
        c.valuesDb.push_back(0.0);
        c.quantizedDb.push_back(q[k]);
        c.differenceDb.push_back(DecibelDifference(q[k], 0.0));
    }
    return c;
}

TEST(ResponseComparison, StopbandFloorIsTheHighestLobeBelowTwentyDecibels) {
    struct Case {
        std::vector<double> quantized;
        bool hasFloor;
        double floorDb;
        double floorFrequency;
        const char* what;
    };
    const Case cases[] = {
        {{0, -3, -25, -60, -45, -70, -50, -80},
         true,
         -45,
         0.5,
         "the slope through -20 is no lobe; the higher of two lobes"},
        {{0, -6, -12, -30, -50, -90}, false, 0, 0, "a stopband that only falls has no floor"},
        {{-45, -60, -50, -70, -10, 0}, true, -45, 0.0, "a highpass's end at 0 is a lobe"},
        {{0, -30, -50, -41}, true, -41, 0.375, "the end at 0.5 is a lobe"},
        {{0, -30, -45, -45, -60, -45}, true, -45, 0.375, "equal lobes: the first"},
        {{-19.5, -40, -19.9}, false, 0, 0, "lobes at -20 dB and above are no stopband's"},
        {{-kInf, -kInf, -kInf}, true, -kInf, 0.0, "a quantized filter that passes nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ResponseFigures figures = FiguresOf(Against0dB(c.quantized));
        ASSERT_EQ(figures.stopbandFloor.has_value(), c.hasFloor);
        if (c.hasFloor) {
            EXPECT_EQ(figures.stopbandFloor->db, c.floorDb);
            EXPECT_EQ(figures.stopbandFloor->frequency, c.floorFrequency);
        }
    }
}

TEST(ResponseComparison, LargestDifferenceKeepsItsSign) {
    struct Case {
        std::vector<double> quantized;
        double db;
        double frequency;
    };
    const Case cases[] = {
        {{0.5, -2.0, 1.5}, -2.0, 0.125},
        {{0.5, 2.0, -2.0}, 2.0, 0.125},
        {{0.0, 0.0, 0.0}, 0.0, 0.0},
        {{-1.0, -kInf, 3.0}, -kInf, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        const ResponseFigures figures = FiguresOf(Against0dB(c.quantized));
        EXPECT_EQ(figures.largestDifference.db, c.db);
        EXPECT_EQ(figures.largestDifference.frequency, c.frequency);
    }
}

}  // namespace
}  // namespace veltral
