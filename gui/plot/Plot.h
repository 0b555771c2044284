// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

#include "platform/Form.h"

class PlotView;
class QChart;
class QLineSeries;
class QTimer;
class QValueAxis;
class SampleTableModel;
struct PlotCurves;

// The plot window "График" of a table of samples: the samples and
// their quantized values on the left axis and the error in LSB on the right
// one, against the row number. Only the rows in view are drawn, each curve
// reduced to the smallest and largest value of each pixel column
// (DecimatedCurves), so that ten million samples draw as fast as a few
// thousand; the reduction is made again after every zoom and resize.
// A rubber band drawn with the left mouse button zooms in; a right click or
// Esc shows the whole table again. It follows the table: encoding it again
// (a switch of the limiting mode) redraws it (the value axes fit the curves
// again unless zoomed), a new table shows the whole of it. It is a window of
// its own on top of its owner, which closes it with itself.
class TformPlot : public TForm {
    Q_OBJECT

  public:
    // Shows `samples`, which must outlive the window; `modeTitle` gives the
    // name of the limiting mode the table is encoded in, asked at every
    // redraw for the chart's title.
    TformPlot(const SampleTableModel& samples, std::function<QString()> modeTitle,
              QWidget* owner = nullptr);
    ~TformPlot() override;

    QChart* Chart;
    PlotView* View;
    QLineSeries* SamplesSeries;
    QLineSeries* QuantizedSeries;
    QLineSeries* ErrorSeries;
    QValueAxis* RowAxis;
    QValueAxis* ValueAxis;
    QValueAxis* ErrorAxis;

    // Shows rows `firstRow` to `lastRow` (row numbers, 1 for the first
    // sample; fractions allowed), as a rubber band over them would, but
    // keeps the value axes.
    void ZoomTo(double firstRow, double lastRow);
    // Shows every row, with value axes fitted to the curves.
    void ResetZoom();
    // True after a zoom, until the whole table is shown again.
    bool Zoomed() const { return zoomed_; }
    // The plot area's width in pixels.
    int PixelColumns() const;
    // The pixel columns the curves shown were reduced to: the plot area's
    // width when they were drawn. They are drawn again when the plot area
    // grows wider than that, or narrower than half of it.
    int DrawnColumns() const { return drawnColumns_; }

    // Draws the curves now if a change asked for it (changes are drawn
    // together from the event loop).
    void RedrawIfDue();

    // Event handlers.
    void RowAxisRangeChanged();
    void ViewResetRequested();
    void SamplesReset();
    void SamplesChanged();
    void PlotAreaChanged();
    void FormShow();

  private:
    // Asks for the curves to be drawn again from the event loop; `fit` also
    // fits the value axes to them.
    void RequestRedraw(bool fit);
    // Reduces the rows in view for the plot area and draws them.
    void Redraw();
    void ShowAllRows();
    void FitValueAxes(const PlotCurves& curves);
    void SetRange(QValueAxis* axis, double low, double high);

    const SampleTableModel& samples_;
    std::function<QString()> modeTitle_;
    bool adjusting_ = false;  // the program, not a zoom, is setting a range
    bool zoomed_ = false;
    bool redrawDue_ = false;
    bool fitDue_ = false;
    int drawnColumns_ = 0;
    QTimer* redrawTimer_;
};
