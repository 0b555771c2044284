// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/Plot.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QKeySequence>
#include <QLineSeries>
#include <QPen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "grid/SampleTableModel.h"
#include "platform/Guard.h"
#include "plot/PlotCurves.h"
#include "plot/PlotView.h"

namespace {

QLineSeries* NewSeries(const QString& name, const QColor& colour) {
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(colour);
    pen.setWidth(1);
    series->setPen(pen);
    return series;
}

QValueAxis* NewAxis(const QString& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    // Short labels for any size of number, 1e300 as well as 0.55.
    axis->setLabelFormat(QStringLiteral("%.4g"));
    return axis;
}

// The step between row labels for a range of `span` rows: 1, 2 or 5 times a
// power of ten, so that about eight labels show, and never below one row.
double RowStep(double span) {
    double step = 1.0;
    while (step * 8 < span) {
        if (step * 2 * 8 >= span) return step * 2;
        if (step * 5 * 8 >= span) return step * 5;
        step *= 10;
    }
    return step;
}

// The smallest and largest y of `curves`; {+inf, -inf} when they have no
// points.
std::pair<double, double> YRange(std::initializer_list<const QList<QPointF>*> curves) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const QList<QPointF>* points : curves) {
        for (const QPointF& point : *points) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    return {low, high};
}

}  // namespace

TformPlot::TformPlot(const SampleTableModel& samples, std::function<QString()> modeTitle,
                     QWidget* owner)
    : TForm(owner), samples_(samples), modeTitle_(std::move(modeTitle)) {
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("График"));
    resize(720, 440);

    Chart = new QChart;
    Chart->legend()->setAlignment(Qt::AlignBottom);
    SamplesSeries = NewSeries(QStringLiteral("Отсчёты"), QColor(0x1f, 0x5f, 0xbf));
    QuantizedSeries = NewSeries(QStringLiteral("Квантованные"), QColor(0xd0, 0x60, 0x10));
    ErrorSeries = NewSeries(QStringLiteral("Ошибка"), QColor(0x20, 0x90, 0x40));
    RowAxis = NewAxis(QStringLiteral("Номер отсчёта"));
    // Labels at whole row numbers.
    RowAxis->setLabelFormat(QStringLiteral("%.0f"));
    RowAxis->setTickType(QValueAxis::TicksDynamic);
    RowAxis->setTickAnchor(0);
    ValueAxis = NewAxis(QStringLiteral("Значение"));
    ErrorAxis = NewAxis(QStringLiteral("Ошибка, ЕМР"));
    Chart->addAxis(RowAxis, Qt::AlignBottom);
    Chart->addAxis(ValueAxis, Qt::AlignLeft);
    Chart->addAxis(ErrorAxis, Qt::AlignRight);
    for (QLineSeries* series : {SamplesSeries, QuantizedSeries, ErrorSeries}) {
        Chart->addSeries(series);
        series->attachAxis(RowAxis);
        series->attachAxis(series == ErrorSeries ? ErrorAxis : ValueAxis);
    }

    redrawTimer_ = new QTimer(this);
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(0);
    connect(redrawTimer_, &QTimer::timeout, this, GuardedSlot(this, &TformPlot::RedrawIfDue));

    View = new PlotView(Chart, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(View);

    auto* reset = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    reset->setContext(Qt::WindowShortcut);
    connect(reset, &QShortcut::activated, this, GuardedSlot(this, &TformPlot::ViewResetRequested));
    connect(View, &PlotView::ResetRequested, this,
            GuardedSlot(this, &TformPlot::ViewResetRequested));
    connect(RowAxis, &QValueAxis::rangeChanged, this,
            GuardedSlot(this, &TformPlot::RowAxisRangeChanged));
    connect(Chart, &QChart::plotAreaChanged, this, GuardedSlot(this, &TformPlot::PlotAreaChanged));
    connect(&samples_, &QAbstractItemModel::modelReset, this,
            GuardedSlot(this, &TformPlot::SamplesReset));
    connect(&samples_, &QAbstractItemModel::dataChanged, this,
            GuardedSlot(this, &TformPlot::SamplesChanged));
    connect(this, &TForm::OnShow, this, GuardedSlot(this, &TformPlot::FormShow));

    ShowAllRows();
}

TformPlot::~TformPlot() = default;

int TformPlot::PixelColumns() const {
    return std::max(1, static_cast<int>(std::floor(Chart->plotArea().width())));
}

void TformPlot::SetRange(QValueAxis* axis, double low, double high) {
    const bool wasAdjusting = adjusting_;
    adjusting_ = true;
    // Labels for the new range at once: those of a narrow range over a wide
    // one would be thousands.
    if (axis == RowAxis) RowAxis->setTickInterval(RowStep(high - low));
    axis->setRange(low, high);
    adjusting_ = wasAdjusting;
}

void TformPlot::ShowAllRows() {
    const auto count = static_cast<double>(samples_.Table().count());
    if (count >= 2) {
        SetRange(RowAxis, 1, count);
    } else {
        SetRange(RowAxis, 0, count == 1 ? 2 : 1);  // one row in the middle, or none
    }
    zoomed_ = false;
    RequestRedraw(true);
}

void TformPlot::ZoomTo(double firstRow, double lastRow) {
    SetRange(RowAxis, firstRow, lastRow);
    zoomed_ = true;
    RequestRedraw(false);
}

void TformPlot::ResetZoom() { ShowAllRows(); }

void TformPlot::RequestRedraw(bool fit) {
    fitDue_ = fitDue_ || fit;
    redrawDue_ = true;
    redrawTimer_->start();
}

void TformPlot::RedrawIfDue() {
    // A hidden window draws when it is shown again.
    if (!redrawDue_ || !isVisible()) return;
    Redraw();
}

void TformPlot::Redraw() {
    redrawDue_ = false;
    const veltral::ConversionTable& table = samples_.Table();
    const double rows = static_cast<double>(table.count());
    // The rows in view and one more on each side, so that the curves run on
    // to the edges.
    const double firstRow = std::clamp(std::ceil(RowAxis->min()) - 1, 1.0, std::max(rows, 1.0));
    const double lastRow = std::clamp(std::floor(RowAxis->max()) + 1, 0.0, rows);
    const auto first = static_cast<std::size_t>(firstRow) - 1;
    const std::size_t count =
        lastRow >= firstRow ? static_cast<std::size_t>(lastRow - firstRow) + 1 : 0;
    // The plot area of the size the window has now.
    if (QGraphicsLayout* layout = Chart->layout()) layout->activate();
    drawnColumns_ = PixelColumns();
    const PlotCurves curves = DecimatedCurves(std::span(table.values), std::span(table.codes),
                                              first, count, drawnColumns_);
    SamplesSeries->replace(curves.samples);
    QuantizedSeries->replace(curves.quantized);
    ErrorSeries->replace(curves.errors);
    if (fitDue_) FitValueAxes(curves);
    fitDue_ = false;
    Chart->setTitle(modeTitle_());
}

void TformPlot::FitValueAxes(const PlotCurves& curves) {
    const auto fit = [this](QValueAxis* axis, std::pair<double, double> range, double empty) {
        auto [low, high] = range;
        if (!(low <= high)) {
            SetRange(axis, -empty, empty);
            return;
        }
        const double margin = high > low ? (high - low) * 0.05 : empty;
        SetRange(axis, low - margin, high + margin);
    };
    fit(ValueAxis, YRange({&curves.samples, &curves.quantized}), 0.1);
    fit(ErrorAxis, YRange({&curves.errors}), 1.0);
}

void TformPlot::RowAxisRangeChanged() {
    if (adjusting_) return;
    zoomed_ = true;  // by a rubber band
    RowAxis->setTickInterval(RowStep(RowAxis->max() - RowAxis->min()));
    RequestRedraw(false);
}

void TformPlot::ViewResetRequested() { ResetZoom(); }

void TformPlot::SamplesReset() { ShowAllRows(); }

void TformPlot::SamplesChanged() { RequestRedraw(!zoomed_); }

void TformPlot::PlotAreaChanged() {
    // Fitting the value axes changes the width of their labels and so the
    // plot area's by a few pixels: that needs no new reduction.
    const int columns = PixelColumns();
    if (columns > drawnColumns_ || 2 * columns < drawnColumns_) RequestRedraw(false);
}

void TformPlot::FormShow() {
    if (redrawDue_) redrawTimer_->start();
}
