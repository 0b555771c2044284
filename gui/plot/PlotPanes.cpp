// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/PlotPanes.h"

#include <QAbstractSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/Guard.h"
#include "plot/AxisTicks.h"
#include "plot/PlotView.h"

namespace {

// The space between a chart's edge and what it draws.
constexpr int kMargin = 6;
// The least room a tick's label takes along its axis.
constexpr int kXTickSpacing = 70;
constexpr int kYTickSpacing = 20;

QCategoryAxis* NewAxis(const QString& title) {
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

QChart* NewChart(Qt::Alignment legend) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(legend);
    chart->setMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
    chart->setBackgroundRoundness(0);
    return chart;
}

// Labels `axis` at the round values from `low` to `high` and shows that
// range.
void SetTicks(QCategoryAxis* axis, double low, double high, int most, bool whole) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    const std::vector<AxisTick> ticks = RoundTicks(low, high, most, whole);
    // A label is cut to its category's width, the distance from the tick
    // before: the first category begins a step before the first tick.
    const double step = RoundStep(high - low, most, whole);
    axis->setStartValue(ticks.empty() ? low : ticks.front().value - step);
    for (const AxisTick& tick : ticks) axis->append(tick.label, tick.value);
    axis->setRange(low, high);
}

void ClearTicks(QCategoryAxis* axis, double low, double high) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(low);
    axis->setRange(low, high);
}

// A legend entry drawn faint while its curves are hidden.
void ShowAsShown(QLegendMarker* marker, bool shown) {
    const float alpha = shown ? 1.0f : 0.35f;
    QBrush label = marker->labelBrush();
    QColor colour = label.color();
    colour.setAlphaF(alpha);
    label.setColor(colour);
    marker->setLabelBrush(label);
    QBrush brush = marker->brush();
    colour = brush.color();
    colour.setAlphaF(alpha);
    brush.setColor(colour);
    marker->setBrush(brush);
    QPen pen = marker->pen();
    colour = pen.color();
    colour.setAlphaF(alpha);
    pen.setColor(colour);
    marker->setPen(pen);
}

}  // namespace

PlotPanes::PlotPanes(const Axes& axes, QWidget* parent) : QWidget(parent), axes_(axes) {
    Upper = NewChart(Qt::AlignRight);
    Lower = NewChart(Qt::AlignRight);
    UpperX = NewAxis(QString());
    UpperX->setLabelsVisible(false);
    X = NewAxis(axes.x);
    UpperY = NewAxis(axes.upper);
    LowerY = NewAxis(axes.lower);
    Upper->addAxis(UpperX, Qt::AlignBottom);
    Upper->addAxis(UpperY, Qt::AlignLeft);
    Lower->addAxis(X, Qt::AlignBottom);
    Lower->addAxis(LowerY, Qt::AlignLeft);

    NoData = new QGraphicsSimpleTextItem(QStringLiteral("Нет данных"), Upper);
    QFont large = NoData->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    NoData->setFont(large);
    NoData->setVisible(false);

    UpperView = new PlotView(Upper, this);
    LowerView = new PlotView(Lower, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(UpperView, 1);
    layout->addWidget(LowerView, 1);

    redrawTimer_ = new QTimer(this);
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(0);
    connect(redrawTimer_, &QTimer::timeout, this, GuardedSlot(this, &PlotPanes::RedrawIfDue));
    for (QCategoryAxis* axis : {UpperX, X}) {
        connect(axis, &QValueAxis::rangeChanged, this,
                [this](qreal low, qreal high) { Guarded([&] { XRangeChanged(low, high); }); });
    }
    for (PlotView* view : {UpperView, LowerView}) {
        connect(view, &PlotView::ResetRequested, this,
                GuardedSlot(this, &PlotPanes::ResetRequested));
    }
    for (QChart* chart : {Upper, Lower}) {
        connect(chart, &QChart::plotAreaChanged, this,
                GuardedSlot(this, &PlotPanes::PlotAreaChanged));
    }
}

PlotPanes::~PlotPanes() = default;

void PlotPanes::SetContent(PaneContent* content) {
    content_ = content;
    ResetZoom();
}

void PlotPanes::AddSeries(Pane pane, QAbstractSeries* series) {
    QChart* chart = pane == Pane::Upper ? Upper : Lower;
    // Attached, a series sets the axes' ranges to its own: no zoom.
    const bool wasAdjusting = adjusting_;
    adjusting_ = true;
    chart->addSeries(series);
    series->attachAxis(pane == Pane::Upper ? UpperX : X);
    series->attachAxis(pane == Pane::Upper ? UpperY : LowerY);
    adjusting_ = wasAdjusting;
    for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

void PlotPanes::AddLegendEntry(QAbstractSeries* named, const QList<QAbstractSeries*>& together) {
    entries_.append({named, together, true});
    for (QChart* chart : {Upper, Lower}) {
        for (QLegendMarker* marker : chart->legend()->markers(named)) {
            marker->setVisible(true);
            connect(marker, &QLegendMarker::clicked, this,
                    [this, marker] { Guarded([&] { LegendMarkerClicked(marker); }); });
        }
    }
}

const PlotPanes::LegendEntry* PlotPanes::EntryOf(const QAbstractSeries* named) const {
    for (const LegendEntry& entry : entries_) {
        if (entry.named == named) return &entry;
    }
    return nullptr;
}

bool PlotPanes::Shown(const QAbstractSeries* named) const {
    const LegendEntry* entry = EntryOf(named);
    return entry != nullptr && entry->shown;
}

void PlotPanes::SetShown(QAbstractSeries* named, bool shown) {
    for (LegendEntry& entry : entries_) {
        if (entry.named != named) continue;
        entry.shown = shown;
        named->setVisible(shown);
        for (QAbstractSeries* series : entry.together) series->setVisible(shown);
        // Hiding a series hides its legend entry too: the entry stays, faint.
        for (QChart* chart : {Upper, Lower}) {
            for (QLegendMarker* marker : chart->legend()->markers(named)) {
                marker->setVisible(true);
                ShowAsShown(marker, shown);
            }
            for (QAbstractSeries* series : entry.together) {
                for (QLegendMarker* marker : chart->legend()->markers(series)) {
                    marker->setVisible(false);
                }
            }
        }
    }
}

void PlotPanes::SetTitle(const QString& title) { Upper->setTitle(title); }

double PlotPanes::XLow() const { return X->min(); }

double PlotPanes::XHigh() const { return X->max(); }

int PlotPanes::PixelColumns() const {
    return std::max(1, static_cast<int>(std::floor(Lower->plotArea().width())));
}

void PlotPanes::ZoomTo(double low, double high) {
    if (high - low < axes_.minimumSpan) {
        const double middle = (low + high) / 2;
        low = middle - axes_.minimumSpan / 2;
        high = middle + axes_.minimumSpan / 2;
    }
    zoomLow_ = low;
    zoomHigh_ = high;
    zoomed_ = true;
    RequestRedraw();
}

void PlotPanes::ResetZoom() {
    zoomed_ = false;
    RequestRedraw();
}

void PlotPanes::RequestRedraw() {
    redrawDue_ = true;
    redrawTimer_->start();
}

void PlotPanes::RedrawIfDue() {
    // Hidden panes (another tab, a closed window) draw when shown again.
    if (!redrawDue_ || !isVisible()) return;
    Redraw();
}

void PlotPanes::Redraw() {
    redrawDue_ = false;
    if (content_ == nullptr) return;
    const bool wasAdjusting = adjusting_;
    adjusting_ = true;
    const std::optional<std::pair<double, double>> whole = content_->WholeRange();
    NoData->setVisible(!whole);
    if (!whole) {
        content_->Clear();
        zoomed_ = false;
        for (QCategoryAxis* axis : {UpperX, X}) ClearTicks(axis, 0, 1);
        ClearTicks(UpperY, -axes_.upperEmpty, axes_.upperEmpty);
        ClearTicks(LowerY, -axes_.lowerEmpty, axes_.lowerEmpty);
    } else {
        const double low = zoomed_ ? zoomLow_ : whole->first;
        const double high = zoomed_ ? zoomHigh_ : whole->second;
        // The plot area of the size the panes have now.
        for (QChart* chart : {Upper, Lower}) {
            if (QGraphicsLayout* layout = chart->layout()) layout->activate();
        }
        const int columns = PixelColumns();
        const auto [upper, lower] = content_->Reduce(low, high, columns);
        content_->Clear();
        const int most = std::max(2, columns / kXTickSpacing);
        for (QCategoryAxis* axis : {UpperX, X}) SetTicks(axis, low, high, most, axes_.wholeX);
        FitY(UpperY, upper, axes_.upperEmpty);
        FitY(LowerY, lower, axes_.lowerEmpty);
        content_->Show(UpperY->min(), UpperY->max(), LowerY->min(), LowerY->max());
        drawnColumns_ = columns;
    }
    AlignPlotAreas();
    PlaceNoData();
    adjusting_ = wasAdjusting;
}

void PlotPanes::FitY(QCategoryAxis* axis, PaneExtent extent, double empty) {
    double low = -empty;
    double high = empty;
    if (!extent.empty()) {
        const double margin = extent.high > extent.low ? (extent.high - extent.low) * 0.05 : empty;
        low = extent.low - margin;
        high = extent.high + margin;
    }
    const QChart* chart = axis == UpperY ? Upper : Lower;
    const int most = std::max(2, static_cast<int>(chart->plotArea().height()) / kYTickSpacing);
    SetTicks(axis, low, high, most, false);
}

void PlotPanes::AlignPlotAreas() {
    for (QChart* chart : {Upper, Lower}) {
        if (QGraphicsLayout* layout = chart->layout()) layout->activate();
    }
    // What each chart takes beside its plot area with no margins, and the
    // most of either, which both then take.
    const auto beside = [](const QChart* chart) {
        const QRectF area = chart->plotArea();
        const QMargins margins = chart->margins();
        return std::pair(area.left() - margins.left(),
                         chart->size().width() - area.right() - margins.right());
    };
    const auto [upperLeft, upperRight] = beside(Upper);
    const auto [lowerLeft, lowerRight] = beside(Lower);
    const qreal left = std::max(upperLeft, lowerLeft);
    const qreal right = std::max(upperRight, lowerRight);
    const auto align = [left, right](QChart* chart, qreal ownLeft, qreal ownRight) {
        QMargins margins = chart->margins();
        margins.setLeft(kMargin + static_cast<int>(std::lround(left - ownLeft)));
        margins.setRight(kMargin + static_cast<int>(std::lround(right - ownRight)));
        if (margins != chart->margins()) chart->setMargins(margins);
        if (QGraphicsLayout* layout = chart->layout()) layout->activate();
    };
    align(Upper, upperLeft, upperRight);
    align(Lower, lowerLeft, lowerRight);
}

void PlotPanes::PlaceNoData() {
    const QRectF area = Upper->plotArea();
    const QRectF text = NoData->boundingRect();
    NoData->setPos(area.center() - text.center());
}

void PlotPanes::XRangeChanged(double low, double high) {
    if (adjusting_) return;
    // A rubber band over one pane: both show its range.
    ZoomTo(low, high);
}

void PlotPanes::ResetRequested() { ResetZoom(); }

void PlotPanes::PlotAreaChanged() {
    PlaceNoData();
    if (adjusting_) return;
    // Labels of another width change the plot area by a few pixels: that
    // needs no new reduction.
    const int columns = PixelColumns();
    if (columns > drawnColumns_ || 2 * columns < drawnColumns_) RequestRedraw();
}

void PlotPanes::LegendMarkerClicked(QLegendMarker* marker) {
    QAbstractSeries* named = marker->series();
    SetShown(named, !Shown(named));
}

void PlotPanes::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (redrawDue_) redrawTimer_->start();
}
