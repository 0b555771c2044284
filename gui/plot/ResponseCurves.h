// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPointF>
#include <cstddef>
#include <optional>

#include "analysis/response_comparison.h"
#include "plot/PlotPanes.h"

class QLineSeries;
class SampleTableModel;

// The tab "АЧХ" of the plot window: the samples taken as the taps of an FIR
// filter, the magnitude of its frequency response in dB and that of the
// values their code words stand for above, their difference (quantized
// minus samples) below, over 0 to 0.5 cycles a sample on kPoints + 1
// points (CompareResponses). Worked out when first drawn after the table or
// its words change. Levels more than kDepthDb below the response's highest
// (nulls, where a filter passes nothing: -infinity) are drawn at that
// depth, differences within +-kDepthDb; a pixel column of many points draws
// their smallest and largest.
class ResponseCurves : public PaneContent {
  public:
    static constexpr std::size_t kPoints = 4096;
    static constexpr double kDepthDb = 200.0;

    // Draws the response of `samples` (which must outlive it) in `panes`.
    ResponseCurves(PlotPanes& panes, const SampleTableModel& samples);

    QLineSeries* ValuesLine;      // "Отсчёты"
    QLineSeries* QuantizedLine;   // "Квантованные"
    QLineSeries* DifferenceLine;  // "Разность"

    // The table or its words have changed.
    void Invalidate() { comparison_.reset(); }
    // The responses of the table as it is now (worked out if need be).
    const veltral::ResponseComparison& Comparison();

    std::optional<std::pair<double, double>> WholeRange() const override;
    std::pair<PaneExtent, PaneExtent> Reduce(double low, double high, int columns) override;
    void Show(double upperLow, double upperHigh, double lowerLow, double lowerHigh) override;
    void Clear() override;

  private:
    const SampleTableModel& samples_;
    std::optional<veltral::ResponseComparison> comparison_;
    double depthFloor_ = 0;  // the lowest level drawn, kDepthDb below the top
    QList<QPointF> values_, quantized_, difference_;  // worked out for Show
};
