// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/ResponseCurves.h"

#include <QLineSeries>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "grid/SampleTableModel.h"
#include "plot/PlotColours.h"
#include "words/word_value.h"

namespace {

QLineSeries* NewLine(const QString& name, const QColor& colour, int width) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->setPen(QPen(colour, width));
    return line;
}

// The points k = first..last of `ys` (each through `drawn`) at x = xs[k],
// for `columns` pixel columns: every one when they are at most 2 * columns,
// otherwise in each column its first smallest and first largest, in order.
// `extent` grows to hold them.
template <class Drawn>
QList<QPointF> Reduced(const std::vector<double>& xs, const std::vector<double>& ys,
                       std::size_t first, std::size_t last, int columns, Drawn drawn,
                       PaneExtent& extent) {
    QList<QPointF> points;
    const std::size_t count = last - first + 1;
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    const auto add = [&](std::size_t k) {
        const double y = drawn(ys[k]);
        extent.low = std::min(extent.low, y);
        extent.high = std::max(extent.high, y);
        points << QPointF(xs[k], y);
    };
    if (count <= 2 * width) {
        for (std::size_t k = first; k <= last; ++k) add(k);
        return points;
    }
    for (std::size_t column = 0; column < width; ++column) {
        const std::size_t begin = first + column * count / width;
        const std::size_t end = first + (column + 1) * count / width;
        std::size_t lowAt = begin, highAt = begin;
        for (std::size_t k = begin; k < end; ++k) {
            if (drawn(ys[k]) < drawn(ys[lowAt])) lowAt = k;
            if (drawn(ys[k]) > drawn(ys[highAt])) highAt = k;
        }
        add(std::min(lowAt, highAt));
        if (lowAt != highAt) add(std::max(lowAt, highAt));
    }
    return points;
}

}  // namespace

ResponseCurves::ResponseCurves(PlotPanes& panes, const SampleTableModel& samples)
    : samples_(samples) {
    ValuesLine = NewLine(QStringLiteral("Отсчёты"), kSamplesColour, 1);
    QuantizedLine = NewLine(QStringLiteral("Квантованные"), kQuantizedColour, 1);
    DifferenceLine = NewLine(QStringLiteral("Разность"), kErrorColour, 1);
    panes.AddSeries(PlotPanes::Pane::Upper, ValuesLine);
    panes.AddSeries(PlotPanes::Pane::Upper, QuantizedLine);
    panes.AddSeries(PlotPanes::Pane::Lower, DifferenceLine);
    for (QLineSeries* line : {ValuesLine, QuantizedLine, DifferenceLine}) {
        panes.AddLegendEntry(line, {});
    }
}

const veltral::ResponseComparison& ResponseCurves::Comparison() {
    if (!comparison_) {
        const veltral::ConversionTable& table = samples_.Table();
        std::vector<double> quantized(table.count());
        const veltral::WordFormat word;  // the window's
        for (std::size_t i = 0; i < table.count(); ++i) {
            quantized[i] = veltral::WordValue(table.codes[i], word);
        }
        comparison_ = veltral::CompareResponses(table.values, quantized, kPoints);
        double top = -std::numeric_limits<double>::infinity();
        for (const std::vector<double>* db : {&comparison_->valuesDb, &comparison_->quantizedDb}) {
            for (const double level : *db) {
                if (std::isfinite(level)) top = std::max(top, level);
            }
        }
        depthFloor_ = std::isfinite(top) ? top - kDepthDb : -kDepthDb;
    }
    return *comparison_;
}

std::optional<std::pair<double, double>> ResponseCurves::WholeRange() const {
    if (samples_.Table().count() == 0) return std::nullopt;
    return std::pair(0.0, 0.5);
}

std::pair<PaneExtent, PaneExtent> ResponseCurves::Reduce(double low, double high, int columns) {
    const veltral::ResponseComparison& c = Comparison();
    const auto steps = static_cast<double>(2 * kPoints);
    // The points in view and one more on each side.
    const auto first = static_cast<std::size_t>(
        std::clamp(std::floor(low * steps), 0.0, static_cast<double>(kPoints)));
    const auto last = static_cast<std::size_t>(std::clamp(
        std::ceil(high * steps), static_cast<double>(first), static_cast<double>(kPoints)));
    const double floor = depthFloor_;
    const auto level = [floor](double db) { return std::max(db, floor); };
    const auto difference = [](double db) { return std::clamp(db, -kDepthDb, kDepthDb); };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    PaneExtent upper{kInf, -kInf};
    PaneExtent lower{kInf, -kInf};
    values_ = Reduced(c.frequencies, c.valuesDb, first, last, columns, level, upper);
    quantized_ = Reduced(c.frequencies, c.quantizedDb, first, last, columns, level, upper);
    difference_ = Reduced(c.frequencies, c.differenceDb, first, last, columns, difference, lower);
    return {upper, lower};
}

void ResponseCurves::Show(double, double, double, double) {
    ValuesLine->replace(values_);
    QuantizedLine->replace(quantized_);
    DifferenceLine->replace(difference_);
}

void ResponseCurves::Clear() {
    for (QLineSeries* line : {ValuesLine, QuantizedLine, DifferenceLine}) line->clear();
}
