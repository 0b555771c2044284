// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The frequency response of taps against a plain DFT summed term by term in
// long double, on sizes that take kissfft's own transform and the chirp-z
// one, taps shorter and longer than the transform, and taps of every size.
#include "analysis/frequency_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "words/word_arrays.h"

namespace veltral {
namespace {

// |H(k / 2N)| by the definition, each angle reduced exactly in integers.
std::vector<double> PlainResponse(const std::vector<double>& taps, std::size_t points) {
    const std::size_t length = 2 * points;
    std::vector<double> magnitudes(points + 1);
    for (std::size_t k = 0; k <= points; ++k) {
        long double re = 0, im = 0;
        for (std::size_t n = 0; n < taps.size(); ++n) {
            const long double angle = -2.0L * std::numbers::pi_v<long double> *
                                      static_cast<long double>((n * k) % length) /
                                      static_cast<long double>(length);
            re += static_cast<long double>(taps[n]) * std::cos(angle);
            im += static_cast<long double>(taps[n]) * std::sin(angle);
        }
        magnitudes[k] = static_cast<double>(std::hypot(re, im));
    }
    return magnitudes;
}

std::vector<double> RandomTaps(std::size_t count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    std::vector<double> taps(count);
    for (double& tap : taps) tap = spread(random);
    return taps;
}

double SumOfMagnitudes(const std::vector<double>& taps) {
    double sum = 0;
    for (const double tap : taps) sum += std::fabs(tap);
    return sum;
}

TEST(FrequencyResponse, EqualsThePlainSumOnEverySizeAndPath) {
    struct Case {
        std::size_t points;
        std::size_t taps;
        const char* what;
    };
    const Case cases[] = {
        {16, 31, "the smallest N, taps just under 2N"},
        {16, 32, "taps exactly 2N"},
        {16, 100, "taps folded three times and more"},
        {17, 9, "a prime N that kissfft takes itself"},
        {61, 200, "kissfft's generic butterfly, taps folded"},
        {67, 31, "a prime N above 64: the chirp-z transform"},
        {67, 300, "the chirp-z transform of folded taps"},
        {2 * 131, 263, "a large prime factor of an even N"},
        {1000, 1023, "a composite N of 2s and 5s"},
        {1021, 513, "a larger prime N"},
        {1024, 2049, "a power of two, taps past 2N by one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.taps) +
                     " taps: " + c.what);
        const std::vector<double> taps = RandomTaps(c.taps, static_cast<unsigned>(c.points));
        const std::vector<double> response = MagnitudeResponse(taps, c.points);
        const std::vector<double> plain = PlainResponse(taps, c.points);
        ASSERT_EQ(response.size(), c.points + 1);
        const double tolerance = 1e-14 * SumOfMagnitudes(taps);
        for (std::size_t k = 0; k <= c.points; ++k) {
            ASSERT_NEAR(response[k], plain[k], tolerance) << "at k = " << k;
        }
    }
}

TEST(FrequencyResponse, KnownFilters) {
    // The impulse passes everything; two equal taps give |2 cos(pi f)|,
    // zero at half the sample rate; a tap alone at n = 2N (folded onto 0)
    // is a delay of whole turns at every k / 2N.
    const std::size_t n = 64;
    const std::vector<double> impulse = MagnitudeResponse(std::vector<double>{1.0}, n);
    const std::vector<double> pair = MagnitudeResponse(std::vector<double>{0.5, 0.5}, n);
    std::vector<double> late(2 * n + 1, 0.0);
    late.back() = -0.25;
    const std::vector<double> delayed = MagnitudeResponse(late, n);
    for (std::size_t k = 0; k <= n; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(impulse[k], 1.0, 1e-15);
        EXPECT_NEAR(pair[k], std::cos(std::numbers::pi * ResponseFrequency(k, n)), 1e-15);
        EXPECT_NEAR(delayed[k], 0.25, 1e-15);
    }
    EXPECT_EQ(pair[n], 0.0) << "the two taps cancel exactly at 0.5";
    EXPECT_EQ(ResponseFrequency(0, n), 0.0);
    EXPECT_EQ(ResponseFrequency(n, n), 0.5);
    EXPECT_EQ(ResponseFrequency(1, n), 1.0 / 128);
}

TEST(FrequencyResponse, NoTapsAndZeroTapsPassNothing) {
    for (const std::vector<double>& taps :
         {std::vector<double>{}, std::vector<double>(40, 0.0), std::vector<double>{0.0, -0.0}}) {
        SCOPED_TRACE(taps.size());
        for (const std::size_t n : {std::size_t{16}, std::size_t{67}}) {
            for (const double magnitude : MagnitudeResponse(taps, n)) EXPECT_EQ(magnitude, 0.0);
        }
    }
}

TEST(FrequencyResponse, TapsOfAnySizeKeepTheirShape) {
    // Scaled by a power of two, the response scales with them to the last
    // bit, from near the subnormal numbers to near the largest doubles;
    // beyond the largest double the magnitude is infinite, never NaN.
    const std::vector<double> shape = RandomTaps(45, 3);
    const std::vector<double> unit = MagnitudeResponse(shape, 32);
    for (const int power : {-1000, -700, 600, 1000}) {
        SCOPED_TRACE(power);
        std::vector<double> taps = shape;
        for (double& tap : taps) tap = std::ldexp(tap, power);
        const std::vector<double> response = MagnitudeResponse(taps, 32);
        for (std::size_t k = 0; k < unit.size(); ++k) {
            EXPECT_EQ(response[k], std::ldexp(unit[k], power)) << k;
        }
    }
    const double largest = std::numeric_limits<double>::max();
    const std::vector<double> response =
        MagnitudeResponse(std::vector<double>{largest, largest}, 16);
    EXPECT_EQ(response[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(response[16], 0.0);
    for (const double magnitude : response) EXPECT_FALSE(std::isnan(magnitude));
}

TEST(FrequencyResponse, RefusesWhatHasNoResponse) {
    const std::vector<double> taps{0.5, 0.25};
    for (const std::size_t n : {std::size_t{0}, std::size_t{15}, kMaxResponsePoints + 1}) {
        SCOPED_TRACE(n);
        try {
            MagnitudeResponse(taps, n);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      "the number of response points must be 16 to "
                      "1048576, not " +
                          std::to_string(n));
        }
    }
    EXPECT_EQ(MagnitudeResponse(taps, kMaxResponsePoints).size(), kMaxResponsePoints + 1);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    try {
        MagnitudeResponse(std::vector<double>{0.5, inf, nan}, 16);
        ADD_FAILURE() << "no error for an infinite tap";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "value at index 1 is infinite: a filter's taps must be finite");
    }
    try {
        MagnitudeResponse(std::vector<double>{0.5, 0.1, nan, -inf}, 16);
        ADD_FAILURE() << "no error for a NaN";
    } catch (const NotANumberError& e) {
        EXPECT_EQ(e.index(), 2u);
    }
}

TEST(FrequencyResponse, Decibels) {
    EXPECT_EQ(MagnitudeDecibels(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(MagnitudeDecibels(1.0), 0.0);
    EXPECT_DOUBLE_EQ(MagnitudeDecibels(0.1), -20.0);
    EXPECT_DOUBLE_EQ(MagnitudeDecibels(1000.0), 60.0);
    EXPECT_EQ(MagnitudeDecibels(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace veltral
