// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPointF>
#include <functional>
#include <vector>

#include "plot/PlotPanes.h"
#include "plot/RowBands.h"
#include "words/limit_mode.h"

class QAreaSeries;
class QLineSeries;
class QScatterSeries;
class SampleTableModel;

// The tab "Отсчёты" of the plot window: against the row number, the samples
// and their quantized values above, the error in LSB below.
//
// Where each row has a pixel column or more, the quantized values are
// steps a row wide and the samples a line over them (with a dot on each
// while a row is 6 pixels wide or more), the error a bar from 0 for each
// row; where a pixel column holds many rows, each of the three is a band
// from its smallest to its largest value in the column (ReduceRows), drawn
// at the column's middle row. Only the rows in view and one more on each
// side are drawn.
//
// The error pane has guide lines at the limiting mode's bounds: -0.5 and
// +0.5 LSB for rounding, -1, 0 and +1 for truncation (toward zero: 0 to -1
// for values above 0, 0 to +1 below); its band leaves out the rows that
// saturate (magnitudes of 1 or more, held as 32767 LSB), which a red mark
// at the pane's top shows instead.
class SampleCurves : public PaneContent {
  public:
    // Draws `samples` (which must outlive it) in `panes`, the guide lines
    // for the mode `mode` gives at each drawing.
    SampleCurves(PlotPanes& panes, const SampleTableModel& samples,
                 std::function<veltral::LimitMode()> mode);

    // Upper pane; the legend's "Отсчёты" is SamplesBand's entry,
    // "Квантованные" QuantizedSteps'.
    QAreaSeries* QuantizedBand;
    QAreaSeries* SamplesBand;
    QLineSeries* QuantizedSteps;
    QLineSeries* SamplesLine;
    // Lower pane; "Ошибка" and "Насыщение" in the legend.
    QAreaSeries* ErrorBand;
    QList<QLineSeries*> Guides;  // as many as the mode has bounds; the others empty
    QScatterSeries* SaturatedMarks;

    // The bands last drawn, and whether each was one row.
    const std::vector<RowBand>& Bands() const { return bands_; }
    bool PerRow() const { return perRow_; }
    // The error bounds of `mode` in LSB, low to high.
    static QList<double> GuideValues(veltral::LimitMode mode);

    std::optional<std::pair<double, double>> WholeRange() const override;
    std::pair<PaneExtent, PaneExtent> Reduce(double low, double high, int columns) override;
    void Show(double upperLow, double upperHigh, double lowerLow, double lowerHigh) override;
    void Clear() override;

  private:
    const SampleTableModel& samples_;
    std::function<veltral::LimitMode()> mode_;
    std::vector<RowBand> bands_;
    bool perRow_ = false;
    bool dots_ = false;
    // The curves worked out for Show.
    QList<QPointF> quantizedHigh_, quantizedLow_, samplesHigh_, samplesLow_, steps_, line_,
        errorHigh_, errorLow_;
    QList<QList<QPointF>> guides_;
    QList<double> saturatedRows_;  // where the marks go, as row numbers
};
