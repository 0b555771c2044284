// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <span>

// The three curves of the plot window over a range of samples, each point at
// x = the sample's row number (1 for the first sample):
// - samples: the sample's value;
// - quantized: the value its code word stands for: the magnitude (bits 14..0)
//   times 2^-15, negative when bit 15 is set (0x8000 gives 0);
// - errors: quantized minus sample in LSB (units of 2^-15), positive when the
//   word stands for more than the value.
struct PlotCurves {
    QList<QPointF> samples;
    QList<QPointF> quantized;
    QList<QPointF> errors;
};

// The largest magnitude of a y that is drawn.
inline constexpr double kPlotLimit = 1e300;

// The curves of the `count` samples from index `first` on (`values[i]` and
// its code word `codes[i]`), for a plot `columns` pixels wide. When there
// are at most 2 * columns samples, every sample is a point. Otherwise
// column c (0 <= c < columns) takes the samples first + floor(c * count /
// columns) up to, not including, first + floor((c + 1) * count / columns),
// and gives each curve two points: the column's smallest and its largest
// value on that curve (the first of equal ones), in the order of the
// samples, or one point when both are the same sample. So no curve has more
// than 2 * columns points, and every extreme of the range is drawn.
// A y beyond +-kPlotLimit (only samples of magnitude above about 1e295 and
// their errors) is drawn at the limit, so that every axis spans a finite
// range. `first + count` must not exceed either span; `columns` below 1
// counts as 1.
PlotCurves DecimatedCurves(std::span<const double> values, std::span<const std::uint16_t> codes,
                           std::size_t first, std::size_t count, int columns);
