// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace veltral {

// What quantization does to a filter: the magnitude responses, in dB, of a
// set of taps and of their quantized values, on the same points.
struct ResponseComparison {
    std::vector<double> frequencies;   // k / (2N), k = 0..N: 0 to 0.5 cycles a sample
    std::vector<double> valuesDb;      // of the taps as given
    std::vector<double> quantizedDb;   // of the values their words stand for
    std::vector<double> differenceDb;  // DecibelDifference(quantizedDb, valuesDb)
};

// Both responses on `points` (N) points, by MagnitudeResponse: N + 1 of
// each. `quantized` holds the value of each of `values`' words. Throws
// std::invalid_argument when the two differ in size, and
// MagnitudeResponse's errors.
ResponseComparison CompareResponses(std::span<const double> values,
                                    std::span<const double> quantized, std::size_t points);

// quantizedDb - valuesDb, and 0 where both are the same (both -infinity,
// where neither filter passes anything, included): +-infinity where only
// one of them is infinite.
double DecibelDifference(double quantizedDb, double valuesDb) noexcept;

// Where a stopband begins: the quantized response's lobes below this level
// are its stopband's.
inline constexpr double kStopbandDb = -20.0;

// A figure of a comparison and the frequency at which it occurs.
struct ResponsePoint {
    double frequency = 0;
    double db = 0;
};

// The figures that tell a comparison in one line.
struct ResponseFigures {
    // The difference of largest magnitude (with its sign; the first of
    // equal ones).
    ResponsePoint largestDifference;
    // The stopband floor: the highest lobe of the quantized response below
    // kStopbandDb, a lobe being a point at least as high as each of its
    // neighbours (the ends have one). A response that only falls past
    // kStopbandDb (a lowpass whose stopband is one falling slope) has no
    // lobe there, and no floor. The first of equal ones.
    std::optional<ResponsePoint> stopbandFloor;
};

// The figures of `comparison`, which has at least one point.
ResponseFigures FiguresOf(const ResponseComparison& comparison);

}  // namespace veltral
