// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

class PlotView;
class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QGraphicsSimpleTextItem;
class QLegendMarker;
class QTimer;

// The y values a pane's curves span; none when low > high.
struct PaneExtent {
    double low;
    double high;
    bool empty() const { return !(low <= high); }
};

// What a tab of the plot window draws in its two panes. A series that
// changes while an axis's range does is laid out anew at each change: so
// the curves are worked out first, the series emptied while the axes take
// their new ranges, and filled once at the end.
class PaneContent {
  public:
    virtual ~PaneContent() = default;
    // The x range of all there is to draw; none while there is nothing.
    virtual std::optional<std::pair<double, double>> WholeRange() const = 0;
    // Works out the curves between x `low` and `high` for `columns` pixel
    // columns, and gives what those of the upper and the lower pane span.
    virtual std::pair<PaneExtent, PaneExtent> Reduce(double low, double high, int columns) = 0;
    // Puts the curves last worked out in the series, the y ranges the
    // panes show given, for what is placed by them.
    virtual void Show(double upperLow, double upperHigh, double lowerLow, double lowerHigh) = 0;
    // Empties every series.
    virtual void Clear() = 0;
};

// Two charts one above the other on one x axis, whose plot areas stand
// exactly above each other: a rubber band over either zooms both into the
// x range it spans, a right click (or Reset) shows all again. After every
// change each pane fits its own y range to its curves (5% of their span
// beyond each end, or a set amount about a single value), and every axis
// is labelled at round values (RoundTicks): the x axis only under the lower
// pane, whole numbers only when so made. A click on an entry of a pane's
// legend hides or shows its curves. With nothing to draw, the upper pane
// shows "Нет данных".
//
// The content's curves are drawn again from the event loop after a change
// asks for it (RequestRedraw), at most once for many changes, and only
// while the panes are visible; again for a plot area grown wider than the
// pixel columns drawn, or narrower than half of them.
class PlotPanes : public QWidget {
    Q_OBJECT

  public:
    enum class Pane { Upper, Lower };

    struct Axes {
        QString x;      // the x axis's title
        QString upper;  // the upper pane's y axis
        QString lower;  // the lower pane's
        bool wholeX;    // x ticks at whole numbers only
        // The narrowest x range a zoom shows, about its middle.
        double minimumSpan;
        // What a pane of a single y value spans on each side of it.
        double upperEmpty;
        double lowerEmpty;
    };

    PlotPanes(const Axes& axes, QWidget* parent = nullptr);
    ~PlotPanes() override;

    // What the panes draw; it must outlive them or be replaced first.
    void SetContent(PaneContent* content);

    QChart* Upper;
    QChart* Lower;
    PlotView* UpperView;
    PlotView* LowerView;
    QCategoryAxis* UpperX;  // unlabelled: its grid lines only
    QCategoryAxis* X;
    QCategoryAxis* UpperY;
    QCategoryAxis* LowerY;
    QGraphicsSimpleTextItem* NoData;

    // Attaches `series` to the pane's axes, out of the legend.
    void AddSeries(Pane pane, QAbstractSeries* series);
    // `named` (attached already) stands in its pane's legend for itself and
    // `together`, which a click on the entry hides and shows with it.
    void AddLegendEntry(QAbstractSeries* named, const QList<QAbstractSeries*>& together);
    // Whether the curves of the legend entry of `named` are shown.
    bool Shown(const QAbstractSeries* named) const;
    // Hides or shows the curves of the legend entry of `named`.
    void SetShown(QAbstractSeries* named, bool shown);
    // The pane's title over the upper pane.
    void SetTitle(const QString& title);

    // Shows x from `low` to `high` (at least minimumSpan about their
    // middle) at the next drawing.
    void ZoomTo(double low, double high);
    // Shows all there is.
    void ResetZoom();
    // True after a zoom, until all is shown again.
    bool Zoomed() const { return zoomed_; }
    // The x range shown, since the last drawing.
    double XLow() const;
    double XHigh() const;
    // The plot area's width in pixels, and that of the pixel columns last
    // drawn.
    int PixelColumns() const;
    int DrawnColumns() const { return drawnColumns_; }

    // Asks for the curves to be drawn again from the event loop.
    void RequestRedraw();
    // Draws them now if a change asked for it.
    void RedrawIfDue();

    // Event handlers.
    void XRangeChanged(double low, double high);
    void ResetRequested();
    void PlotAreaChanged();
    void LegendMarkerClicked(QLegendMarker* marker);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct LegendEntry {
        QAbstractSeries* named;
        QList<QAbstractSeries*> together;
        bool shown = true;
    };

    void Redraw();
    // Fits `axis` to `extent` and labels it.
    void FitY(QCategoryAxis* axis, PaneExtent extent, double empty);
    // Puts both plot areas' left and right edges at the same places.
    void AlignPlotAreas();
    void PlaceNoData();
    const LegendEntry* EntryOf(const QAbstractSeries* named) const;

    Axes axes_;
    PaneContent* content_ = nullptr;
    QList<LegendEntry> entries_;
    bool adjusting_ = false;  // the program, not a zoom, sets a range
    bool zoomed_ = false;
    double zoomLow_ = 0;  // the x range of the zoom
    double zoomHigh_ = 1;
    bool redrawDue_ = false;
    int drawnColumns_ = 0;
    QTimer* redrawTimer_;
};
