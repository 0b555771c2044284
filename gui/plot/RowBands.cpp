// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/RowBands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/parallel_blocks.h"
#include "words/encoder.h"

namespace {

constexpr double kUnit = 1.0 / 32768.0;  // 2^-15, one LSB
constexpr double kLevels = 32768.0;

// The signed magnitude a code word stands for, without a branch.
inline int Level(int codeWord) noexcept {
    const int magnitude = codeWord & veltral::kMaxMagnitude;
    const int negative = (codeWord >> 15) & 1;
    return (magnitude ^ -negative) + negative;
}

// The extremes of some rows; the error's over those that do not saturate
// (+inf and -inf when all do).
struct Extremes {
    double lowSample = std::numeric_limits<double>::infinity();
    double highSample = -std::numeric_limits<double>::infinity();
    int lowLevel = veltral::kMaxMagnitude;
    int highLevel = -veltral::kMaxMagnitude;
    double lowError = std::numeric_limits<double>::infinity();
    double highError = -std::numeric_limits<double>::infinity();

    // Takes row i, without a branch. The error is exact:
    // (level * 2^-15 - value) * 2^15 == level - value * 2^15 in doubles.
    void take(double sample, std::uint16_t code) {
        const int level = Level(code);
        const double error = static_cast<double>(level) - sample * kLevels;
        const bool beyond = std::fabs(sample) >= 1.0;
        const double errorUp = beyond ? lowError : error;
        const double errorDown = beyond ? highError : error;
        lowSample = sample < lowSample ? sample : lowSample;
        highSample = highSample < sample ? sample : highSample;
        lowLevel = level < lowLevel ? level : lowLevel;
        highLevel = highLevel < level ? level : highLevel;
        lowError = errorUp < lowError ? errorUp : lowError;
        highError = highError < errorDown ? errorDown : highError;
    }
    void take(const Extremes& other) {
        lowSample = std::min(lowSample, other.lowSample);
        highSample = std::max(highSample, other.highSample);
        lowLevel = std::min(lowLevel, other.lowLevel);
        highLevel = std::max(highLevel, other.highLevel);
        lowError = std::min(lowError, other.lowError);
        highError = std::max(highError, other.highError);
    }
};

// The band of rows [begin, end), which are not empty: four rows at a time
// into four sets of extremes, so that no comparison waits for the one
// before.
RowBand BandOf(const double* values, const std::uint16_t* codes, std::size_t begin,
               std::size_t end) {
    Extremes lanes[4];
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane)
            lanes[lane].take(values[i + lane], codes[i + lane]);
    }
    for (; i < end; ++i) lanes[0].take(values[i], codes[i]);
    for (std::size_t lane = 1; lane < 4; ++lane) lanes[0].take(lanes[lane]);
    const Extremes& e = lanes[0];
    RowBand band;
    band.first = begin;
    band.last = end - 1;
    band.sampleLow = std::clamp(e.lowSample, -kPlotLimit, kPlotLimit);
    band.sampleHigh = std::clamp(e.highSample, -kPlotLimit, kPlotLimit);
    band.quantizedLow = e.lowLevel * kUnit;
    band.quantizedHigh = e.highLevel * kUnit;
    band.errorLow = e.lowError;
    band.errorHigh = e.highError;
    // A magnitude of 1 or more is among the extremes when there is one.
    band.saturated = e.lowSample <= -1.0 || e.highSample >= 1.0;
    return band;
}

}  // namespace

std::vector<RowBand> ReduceRows(std::span<const double> values,
                                std::span<const std::uint16_t> codes, std::size_t first,
                                std::size_t count, int columns, int threads) {
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<RowBand> bands;
    if (count <= width) {
        bands.reserve(count);
        for (std::size_t i = first; i < first + count; ++i) {
            bands.push_back(BandOf(values.data(), codes.data(), i, i + 1));
        }
        return bands;
    }
    bands.resize(width);
    // Each thread a run of columns.
    const std::size_t perThread =
        veltral::BlockCount(width, static_cast<std::size_t>(std::max(threads, 1)));
    veltral::ForEachBlock(width, perThread, threads,
                          [&](std::size_t begin, std::size_t end, std::size_t) {
                              for (std::size_t column = begin; column < end; ++column) {
                                  // 64-bit products: count * width stays far below 2^64.
                                  const std::size_t from = first + column * count / width;
                                  const std::size_t to = first + (column + 1) * count / width;
                                  bands[column] = BandOf(values.data(), codes.data(), from, to);
                              }
                          });
    return bands;
}
