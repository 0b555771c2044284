// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/PlotCurves.h"

#include <algorithm>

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

// The error in LSB from the level, which is exact:
// (level * 2^-15 - value) * 2^15 == level - value * 2^15 in doubles.
inline double Error(int level, double value) noexcept {
    return static_cast<double>(level) - value * kLevels;
}

// The point of sample `i` at height `y`, within the limits that can be drawn.
inline QPointF Point(std::size_t i, double y) {
    return QPointF(static_cast<double>(i) + 1.0, std::clamp(y, -kPlotLimit, kPlotLimit));
}

// The extremes of the three curves over a pixel column.
struct ColumnExtremes {
    double lowSample, highSample;
    int lowLevel, highLevel;
    double lowError, highError;
};

// The extremes of samples [begin, end), which are not empty, in one pass that
// the compiler can turn into vector instructions.
ColumnExtremes FindExtremes(const double* values, const std::uint16_t* codes, std::size_t begin,
                            std::size_t end) {
    ColumnExtremes e{};
    e.lowSample = e.highSample = values[begin];
    e.lowLevel = e.highLevel = Level(codes[begin]);
    e.lowError = e.highError = Error(e.lowLevel, values[begin]);
    for (std::size_t i = begin + 1; i < end; ++i) {
        const double sample = values[i];
        const int level = Level(codes[i]);
        const double error = Error(level, sample);
        e.lowSample = sample < e.lowSample ? sample : e.lowSample;
        e.highSample = e.highSample < sample ? sample : e.highSample;
        e.lowLevel = level < e.lowLevel ? level : e.lowLevel;
        e.highLevel = e.highLevel < level ? level : e.highLevel;
        e.lowError = error < e.lowError ? error : e.lowError;
        e.highError = e.highError < error ? error : e.highError;
    }
    return e;
}

// The first index in [begin, end) at which at(i) equals `extreme`.
template <class T, class At>
std::size_t FirstAt(std::size_t begin, std::size_t end, T extreme, At at) {
    std::size_t i = begin;
    while (i + 1 < end && !(at(i) == extreme)) ++i;
    return i;
}

// The points of one curve in one pixel column: its first smallest and first
// largest value, in the order of the samples, or one point when both are the
// same sample.
template <class T, class At>
void AppendExtremes(QList<QPointF>& points, std::size_t begin, std::size_t end, T low, T high,
                    At at, double scale) {
    const std::size_t lowAt = FirstAt(begin, end, low, at);
    const std::size_t highAt = FirstAt(begin, end, high, at);
    const auto point = [&at, scale](std::size_t i) {
        return Point(i, static_cast<double>(at(i)) * scale);
    };
    points.append(point(std::min(lowAt, highAt)));
    if (lowAt != highAt) points.append(point(std::max(lowAt, highAt)));
}

}  // namespace

PlotCurves DecimatedCurves(std::span<const double> values, std::span<const std::uint16_t> codes,
                           std::size_t first, std::size_t count, int columns) {
    PlotCurves curves;
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    const auto points = static_cast<qsizetype>(std::min(count, 2 * width));
    curves.samples.reserve(points);
    curves.quantized.reserve(points);
    curves.errors.reserve(points);

    if (count <= 2 * width) {
        for (std::size_t i = first; i < first + count; ++i) {
            const int level = Level(codes[i]);
            curves.samples.append(Point(i, values[i]));
            curves.quantized.append(Point(i, static_cast<double>(level) * kUnit));
            curves.errors.append(Point(i, Error(level, values[i])));
        }
        return curves;
    }
    const auto sample = [values](std::size_t i) { return values[i]; };
    const auto level = [codes](std::size_t i) { return Level(codes[i]); };
    const auto error = [values, codes](std::size_t i) { return Error(Level(codes[i]), values[i]); };
    for (std::size_t column = 0; column < width; ++column) {
        // 64-bit products: count * width stays far below 2^64.
        const std::size_t begin = first + column * count / width;
        const std::size_t end = first + (column + 1) * count / width;
        const ColumnExtremes e = FindExtremes(values.data(), codes.data(), begin, end);
        AppendExtremes(curves.samples, begin, end, e.lowSample, e.highSample, sample, 1.0);
        AppendExtremes(curves.quantized, begin, end, e.lowLevel, e.highLevel, level, kUnit);
        AppendExtremes(curves.errors, begin, end, e.lowError, e.highError, error, 1.0);
    }
    return curves;
}
