// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/SampleCurves.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "engine/engine_options.h"
#include "grid/SampleTableModel.h"
#include "plot/PlotColours.h"

namespace {

// The pixels a row takes from which each sample gets a dot.
constexpr int kDotsFrom = 6;

QAreaSeries* NewBand(const QColor& colour, int alpha, int edge) {
    auto* band = new QAreaSeries;
    band->setUpperSeries(new QLineSeries(band));
    band->setLowerSeries(new QLineSeries(band));
    QColor fill = colour;
    fill.setAlpha(alpha);
    band->setBrush(fill);
    band->setPen(QPen(colour, edge));
    return band;
}

QLineSeries* NewLine(const QColor& colour, int width, Qt::PenStyle style = Qt::SolidLine) {
    auto* line = new QLineSeries;
    QPen pen(colour, width);
    pen.setStyle(style);
    line->setPen(pen);
    return line;
}

void Grow(PaneExtent& extent, double low, double high) {
    extent.low = std::min(extent.low, low);
    extent.high = std::max(extent.high, high);
}

}  // namespace

SampleCurves::SampleCurves(PlotPanes& panes, const SampleTableModel& samples,
                           std::function<veltral::LimitMode()> mode)
    : samples_(samples), mode_(std::move(mode)) {
    // The quantized band's edge is wider than the samples' over it, so that
    // it shows where both are the same.
    QuantizedBand = NewBand(kQuantizedColour, 110, 3);
    SamplesBand = NewBand(kSamplesColour, 70, 1);
    SamplesBand->setName(QStringLiteral("Отсчёты"));
    QuantizedSteps = NewLine(kQuantizedColour, 2);
    QuantizedSteps->setName(QStringLiteral("Квантованные"));
    SamplesLine = NewLine(kSamplesColour, 1);
    SamplesLine->setMarkerSize(5);
    // Quantized under samples, bands under lines.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
             QuantizedBand, SamplesBand, QuantizedSteps, SamplesLine}) {
        panes.AddSeries(PlotPanes::Pane::Upper, series);
    }
    panes.AddLegendEntry(SamplesBand, {SamplesLine});
    panes.AddLegendEntry(QuantizedSteps, {QuantizedBand});

    ErrorBand = NewBand(kErrorColour, 140, 1);
    ErrorBand->setName(QStringLiteral("Ошибка"));
    panes.AddSeries(PlotPanes::Pane::Lower, ErrorBand);
    for (int i = 0; i < 3; ++i) {
        Guides.append(NewLine(kGuideColour, 1, Qt::DashLine));
        panes.AddSeries(PlotPanes::Pane::Lower, Guides.back());
    }
    SaturatedMarks = new QScatterSeries;
    SaturatedMarks->setName(QStringLiteral("Насыщение"));
    SaturatedMarks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    SaturatedMarks->setMarkerSize(7);
    SaturatedMarks->setColor(kSaturatedColour);
    SaturatedMarks->setBorderColor(kSaturatedColour);
    panes.AddSeries(PlotPanes::Pane::Lower, SaturatedMarks);
    panes.AddLegendEntry(ErrorBand, {});
    panes.AddLegendEntry(SaturatedMarks, {});
}

QList<double> SampleCurves::GuideValues(veltral::LimitMode mode) {
    if (mode == veltral::LimitMode::Round) return {-0.5, 0.5};
    return {-1.0, 0.0, 1.0};
}

std::optional<std::pair<double, double>> SampleCurves::WholeRange() const {
    const auto rows = static_cast<double>(samples_.Table().count());
    if (rows == 0) return std::nullopt;
    if (rows == 1) return std::pair(0.0, 2.0);  // the row in the middle
    return std::pair(1.0, rows);
}

std::pair<PaneExtent, PaneExtent> SampleCurves::Reduce(double low, double high, int columns) {
    const veltral::ConversionTable& table = samples_.Table();
    const double rows = static_cast<double>(table.count());
    // The rows in view and one more on each side, so that the curves run on
    // to the edges.
    const double firstRow = std::clamp(std::ceil(low) - 1, 1.0, std::max(rows, 1.0));
    const double lastRow = std::clamp(std::floor(high) + 1, 0.0, rows);
    const auto first = static_cast<std::size_t>(firstRow) - 1;
    const std::size_t count =
        lastRow >= firstRow ? static_cast<std::size_t>(lastRow - firstRow) + 1 : 0;
    bands_ = ReduceRows(std::span(table.values), std::span(table.codes), first, count, columns,
                        veltral::DefaultThreadCount());
    perRow_ = count <= static_cast<std::size_t>(std::max(columns, 1));
    dots_ = perRow_ && count > 0 && static_cast<std::size_t>(columns) >= kDotsFrom * count;

    constexpr double kInf = std::numeric_limits<double>::infinity();
    PaneExtent upper{kInf, -kInf};
    PaneExtent lower{kInf, -kInf};
    for (QList<QPointF>* points : {&quantizedHigh_, &quantizedLow_, &samplesHigh_, &samplesLow_,
                                   &steps_, &line_, &errorHigh_, &errorLow_}) {
        points->clear();
    }
    saturatedRows_.clear();
    for (const RowBand& band : bands_) {
        Grow(upper, std::min(band.sampleLow, band.quantizedLow),
             std::max(band.sampleHigh, band.quantizedHigh));
        if (band.hasError()) Grow(lower, band.errorLow, band.errorHigh);
        const double middle = static_cast<double>(band.first + band.last) / 2 + 1;
        if (band.saturated) saturatedRows_.append(middle);
        if (perRow_) {
            // Row r spans r - 0.5 to r + 0.5; its error a bar from 0.
            const double left = middle - 0.5;
            const double right = middle + 0.5;
            steps_ << QPointF(left, band.quantizedLow) << QPointF(right, band.quantizedLow);
            line_ << QPointF(middle, band.sampleLow);
            const double error = band.hasError() ? band.errorLow : 0.0;
            errorHigh_ << QPointF(left, std::max(error, 0.0))
                       << QPointF(right, std::max(error, 0.0));
            errorLow_ << QPointF(left, std::min(error, 0.0))
                      << QPointF(right, std::min(error, 0.0));
        } else {
            // A pixel column each: its band at its middle row.
            quantizedHigh_ << QPointF(middle, band.quantizedHigh);
            quantizedLow_ << QPointF(middle, band.quantizedLow);
            samplesHigh_ << QPointF(middle, band.sampleHigh);
            samplesLow_ << QPointF(middle, band.sampleLow);
            errorHigh_ << QPointF(middle, band.hasError() ? band.errorHigh : 0.0);
            errorLow_ << QPointF(middle, band.hasError() ? band.errorLow : 0.0);
        }
    }
    if (perRow_ && !bands_.empty()) Grow(lower, 0.0, 0.0);
    guides_.clear();
    for (const double guide : GuideValues(mode_())) {
        guides_.append({QPointF(low, guide), QPointF(high, guide)});
        Grow(lower, guide, guide);
    }
    return {upper, lower};
}

void SampleCurves::Show(double, double, double lowerLow, double lowerHigh) {
    QuantizedBand->upperSeries()->replace(quantizedHigh_);
    QuantizedBand->lowerSeries()->replace(quantizedLow_);
    SamplesBand->upperSeries()->replace(samplesHigh_);
    SamplesBand->lowerSeries()->replace(samplesLow_);
    QuantizedSteps->replace(steps_);
    SamplesLine->setPointsVisible(dots_);
    SamplesLine->replace(line_);
    ErrorBand->upperSeries()->replace(errorHigh_);
    ErrorBand->lowerSeries()->replace(errorLow_);
    for (qsizetype i = 0; i < Guides.size(); ++i) {
        if (i < guides_.size()) Guides[i]->replace(guides_[i]);
    }
    // The marks in a row along the pane's top.
    const double y = lowerHigh - (lowerHigh - lowerLow) * 0.04;
    QList<QPointF> marks;
    marks.reserve(saturatedRows_.size());
    for (const double row : saturatedRows_) marks << QPointF(row, y);
    SaturatedMarks->replace(marks);
}

void SampleCurves::Clear() {
    for (QAreaSeries* band : {QuantizedBand, SamplesBand, ErrorBand}) {
        band->upperSeries()->clear();
        band->lowerSeries()->clear();
    }
    for (QLineSeries* line : {QuantizedSteps, SamplesLine}) line->clear();
    for (QLineSeries* guide : Guides) guide->clear();
    SaturatedMarks->clear();
}
