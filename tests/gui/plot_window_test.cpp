// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plot window on the offscreen platform: the reduction of the curves to
// the pixel columns, checked against a plain reference, and the window on a
// million samples through a zoom, a mode switch, a reset and a new load.
#include <QApplication>
#include <QChart>
#include <QFile>
#include <QLineSeries>
#include <QPointer>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "grid/SampleGrid.h"
#include "main/Main.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/RadioGroup.h"
#include "plot/Plot.h"
#include "plot/PlotCurves.h"
#include "plot/PlotView.h"
#include "words/decimal_separator.h"
#include "words/encoder.h"

namespace {

constexpr std::size_t kSamples = 1000000;

// The value a code word stands for.
double WordValue(std::uint16_t code) {
    const int magnitude = code & 0x7FFF;
    return ((code & 0x8000) != 0 ? -magnitude : magnitude) / 32768.0;
}

// The curves by the rule, straight from their definition: per pixel column
// the first smallest and the first largest point of each curve, in order.
PlotCurves Reference(std::span<const double> values, std::span<const std::uint16_t> codes,
                     std::size_t first, std::size_t count, int columns) {
    std::vector<double> samples;
    std::vector<double> quantized;
    std::vector<double> errors;
    for (std::size_t i = first; i < first + count; ++i) {
        const double value = WordValue(codes[i]);
        const auto drawn = [](double y) { return std::clamp(y, -1e300, 1e300); };
        samples.push_back(drawn(values[i]));
        quantized.push_back(value);
        errors.push_back(drawn((value - values[i]) * 32768.0));
    }
    PlotCurves curves;
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    const auto add = [first](QList<QPointF>& points, const std::vector<double>& ys,
                             std::size_t begin, std::size_t end) {
        if (end - begin <= 1) {
            points.append(QPointF(double(first + begin + 1), ys[begin]));
            return;
        }
        const auto low = std::size_t(
            std::min_element(ys.begin() + long(begin), ys.begin() + long(end)) - ys.begin());
        const auto high = std::size_t(
            std::max_element(ys.begin() + long(begin), ys.begin() + long(end)) - ys.begin());
        points.append(QPointF(double(first + std::min(low, high) + 1), ys[std::min(low, high)]));
        if (low != high)
            points.append(
                QPointF(double(first + std::max(low, high) + 1), ys[std::max(low, high)]));
    };
    for (std::size_t c = 0; c < (count <= 2 * width ? count : width); ++c) {
        const std::size_t begin = count <= 2 * width ? c : c * count / width;
        const std::size_t end = count <= 2 * width ? c + 1 : (c + 1) * count / width;
        add(curves.samples, samples, begin, end);
        add(curves.quantized, quantized, begin, end);
        add(curves.errors, errors, begin, end);
    }
    return curves;
}

// Exact comparison: QPointF's own == is fuzzy.
bool Same(const QList<QPointF>& actual, const QList<QPointF>& expected, QString* why) {
    if (actual.size() != expected.size()) {
        *why = QStringLiteral("%1 points, expected %2").arg(actual.size()).arg(expected.size());
        return false;
    }
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (actual[i].x() != expected[i].x() || actual[i].y() != expected[i].y()) {
            *why = QStringLiteral("point %1 is (%2, %3), expected (%4, %5)")
                       .arg(i)
                       .arg(actual[i].x(), 0, 'g', 17)
                       .arg(actual[i].y(), 0, 'g', 17)
                       .arg(expected[i].x(), 0, 'g', 17)
                       .arg(expected[i].y(), 0, 'g', 17);
            return false;
        }
    }
    return true;
}

// "" when the curves are the same, else what differs first.
QString CurvesMismatch(const PlotCurves& actual, const PlotCurves& expected) {
    QString why;
    if (!Same(actual.samples, expected.samples, &why)) return "samples: " + why;
    if (!Same(actual.quantized, expected.quantized, &why)) return "quantized: " + why;
    if (!Same(actual.errors, expected.errors, &why)) return "errors: " + why;
    return {};
}

#define COMPARE_CURVES(actual, expected)                                 \
    do {                                                                 \
        const QString curvesMismatch = CurvesMismatch(actual, expected); \
        QVERIFY2(curvesMismatch.isEmpty(), qPrintable(curvesMismatch));  \
    } while (false)

PlotCurves Shown(const TformPlot& plot) {
    return {plot.SamplesSeries->points(), plot.QuantizedSeries->points(),
            plot.ErrorSeries->points()};
}

// "" when every point of `curves` lies inside `axis`, off both its ends;
// else the first point that does not.
QString OutsideAxis(const QValueAxis* axis, std::initializer_list<const QList<QPointF>*> curves) {
    for (const QList<QPointF>* points : curves) {
        for (const QPointF& point : *points) {
            if (!(axis->min() < point.y() && point.y() < axis->max())) {
                return QStringLiteral("(%1, %2) outside %3 .. %4")
                    .arg(point.x(), 0, 'g', 17)
                    .arg(point.y(), 0, 'g', 17)
                    .arg(axis->min(), 0, 'g', 17)
                    .arg(axis->max(), 0, 'g', 17);
            }
        }
    }
    return {};
}

#define VERIFY_INSIDE_AXIS(axis, ...)                             \
    do {                                                          \
        const QString outside = OutsideAxis(axis, {__VA_ARGS__}); \
        QVERIFY2(outside.isEmpty(), qPrintable(outside));         \
    } while (false)

// The smallest and the largest y of `points`.
std::pair<double, double> Extremes(const QList<QPointF>& points) {
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    return {low->y(), high->y()};
}

// Waits until `window` itself is the active window. qWaitForWindowActive
// takes the main window for active while the plot window it owns is, and
// would let its activation still pending take the keys meant for the plot.
bool ActiveItself(const QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

std::vector<std::uint16_t> Codes(const std::vector<double>& values, veltral::LimitMode mode) {
    std::vector<std::uint16_t> codes;
    for (const double value : values) {
        codes.push_back(static_cast<std::uint16_t>(veltral::EncodeWord(value, mode)));
    }
    return codes;
}

}  // namespace

class PlotWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void decimation_data();
    void decimation();
    void decimationSweep();

    void opensWithRussianTexts();
    void wholeTableReducedToPixelColumns();
    void followsModeSwitch();
    void valueAxesFitTheCurves_data();
    void valueAxesFitTheCurves();
    void rubberBandZoomRedraws();
    void zoomThenModeSwitchKeepsZoom();
    void reset_data();
    void reset();
    void resizeRedrawsForWiderPlot();
    void followsNewLoad();
    void closesWithMainWindow();

  private:
    TformPlot* OpenPlot();
    // A sample file of `text` in the test's folder; "" when it cannot be
    // written.
    QString WriteSamples(const QString& name, const QByteArray& text) const;
    // Waits until the curves of the last change are drawn.
    void Drawn(TformPlot* plot);
    // The curves the plot should show for its current row range.
    PlotCurves Expected(const TformPlot& plot, std::span<const std::uint16_t> codes) const;

    QTemporaryDir folder_;
    QString samplesPath_;
    std::vector<double> values_;
    std::unique_ptr<TApplication> application_;
};

void PlotWindowTest::initTestCase() {
    QVERIFY(folder_.isValid());
    veltral::SetDecimalSeparator('.');
    MessageBoxes::setHandler([](const MessageRequest& request) {
        QFAIL(qPrintable(QStringLiteral("unexpected box: ") + request.text));
    });
    // A slow wave with a fast ripple, some values beyond 1, and runs of equal
    // values, so that ties and saturation occur in many columns.
    QByteArray text;
    for (std::size_t i = 0; i < kSamples; ++i) {
        double value = 1.02 * std::sin(double(i) * 0.0007) + 0.05 * std::sin(double(i) * 0.31);
        if (i % 5000 < 40) value = 0.25;
        text += QByteArray::number(value, 'f', 7) + '\n';
    }
    QFile file(folder_.filePath("million.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
    file.close();
    samplesPath_ = file.fileName();

    application_ = std::make_unique<TApplication>();
    application_->CreateForm(mainForm);
    mainForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(mainForm));
    mainForm->LoadSampleFile(samplesPath_);
    QCOMPARE(mainForm->Samples().count(), kSamples);
    values_.assign(mainForm->Samples().values.begin(), mainForm->Samples().values.end());
}

void PlotWindowTest::cleanupTestCase() {
    application_.reset();
    mainForm = nullptr;
    MessageBoxes::setHandler({});
}

void PlotWindowTest::init() {
    if (mainForm == nullptr || !mainForm->isVisible()) QSKIP("the program has ended");
    if (mainForm->Samples().count() != kSamples) mainForm->LoadSampleFile(samplesPath_);
    QCOMPARE(mainForm->Samples().count(), kSamples);
    mainForm->Ogran->Button(0)->click();
    if (TformPlot* plot = mainForm->Plot()) {
        plot->ResetZoom();
        Drawn(plot);
    }
}

TformPlot* PlotWindowTest::OpenPlot() {
    mainForm->activateWindow();
    if (!ActiveItself(mainForm)) return nullptr;
    QTest::keyClick(mainForm->Table, Qt::Key_G, Qt::ControlModifier);
    TformPlot* plot = mainForm->Plot();
    if (plot == nullptr || !ActiveItself(plot)) return nullptr;
    Drawn(plot);
    // A window shown for the first time settles its layout after the first
    // drawing: drawn again at the width it keeps, the curves of the whole
    // table are those that a reset shows.
    if (plot->DrawnColumns() != plot->PixelColumns()) {
        plot->ResetZoom();
        Drawn(plot);
    }
    return plot;
}

QString PlotWindowTest::WriteSamples(const QString& name, const QByteArray& text) const {
    QFile file(folder_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
    return file.fileName();
}

void PlotWindowTest::Drawn(TformPlot* plot) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    plot->RedrawIfDue();
}

PlotCurves PlotWindowTest::Expected(const TformPlot& plot,
                                    std::span<const std::uint16_t> codes) const {
    // The rows in view and one more on each side.
    const double rows = double(values_.size());
    const double firstRow = std::clamp(std::ceil(plot.RowAxis->min()) - 1, 1.0, rows);
    const double lastRow = std::clamp(std::floor(plot.RowAxis->max()) + 1, 0.0, rows);
    return Reference(values_, codes, std::size_t(firstRow) - 1, std::size_t(lastRow - firstRow) + 1,
                     plot.DrawnColumns());
}

void PlotWindowTest::decimation_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QPointF>>("samples");  // the expected sample curve

    QTest::newRow("few samples: every one") << QList<double>{0.5, -0.25, 0.125} << 0 << 3 << 2
                                            << QList<QPointF>{{1, 0.5}, {2, -0.25}, {3, 0.125}};
    QTest::newRow("from an offset") << QList<double>{0.5, -0.25, 0.125, 0.75} << 1 << 2 << 1
                                    << QList<QPointF>{{2, -0.25}, {3, 0.125}};
    QTest::newRow("largest before smallest") << QList<double>{0.1, 0.9, 0.5, -0.9, 0.2} << 0 << 5
                                             << 1 << QList<QPointF>{{2, 0.9}, {4, -0.9}};
    QTest::newRow("equal extremes: the first of each")
        << QList<double>{0.3, -0.5, 0.7, -0.5, 0.7} << 0 << 5 << 1
        << QList<QPointF>{{2, -0.5}, {3, 0.7}};
    QTest::newRow("a flat column gives one point")
        << QList<double>{0.25, 0.25, 0.25, 0.25, 0.25} << 0 << 5 << 1 << QList<QPointF>{{1, 0.25}};
    QTest::newRow("columns below one count as one") << QList<double>{0.1, 0.2, 0.3, 0.4, 0.5} << 0
                                                    << 5 << 0 << QList<QPointF>{{1, 0.1}, {5, 0.5}};
    QTest::newRow("two columns of unequal size")
        << QList<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7} << 0 << 7 << 2
        << QList<QPointF>{{1, 0.1}, {3, 0.3}, {4, 0.4}, {7, 0.7}};
    QTest::newRow("beyond what can be drawn") << QList<double>{1e308, -1.7e308, 0.5} << 0 << 3 << 2
                                              << QList<QPointF>{{1, 1e300}, {2, -1e300}, {3, 0.5}};
    QTest::newRow("nothing") << QList<double>{0.5} << 0 << 0 << 3 << QList<QPointF>{};
}

void PlotWindowTest::decimation() {
    QFETCH(QList<double>, values);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(QList<QPointF>, samples);
    const std::vector<double> input(values.begin(), values.end());
    const std::vector<std::uint16_t> codes = Codes(input, veltral::LimitMode::Round);
    const PlotCurves curves =
        DecimatedCurves(input, codes, std::size_t(first), std::size_t(count), columns);
    QString why;
    QVERIFY2(Same(curves.samples, samples, &why), qPrintable(why));
    COMPARE_CURVES(curves,
                   Reference(input, codes, std::size_t(first), std::size_t(count), columns));
}

// Every column count up to past the point where every sample is drawn, on
// random values with saturated ones, negative zero and the word 0x8000.
void PlotWindowTest::decimationSweep() {
    QRandomGenerator random(12);
    std::vector<double> values;
    for (int i = 0; i < 997; ++i) values.push_back(random.bounded(2.4) - 1.2);
    values[10] = -0.0;
    values[11] = -1e-9;  // encodes to 0x0000
    std::vector<std::uint16_t> codes = Codes(values, veltral::LimitMode::Trunc);
    codes[12] = 0x8000;  // not made by the encoder, but a word all the same
    for (int columns = 1; columns <= 520; ++columns) {
        for (const std::size_t first : {std::size_t{0}, std::size_t{333}}) {
            const std::size_t count = values.size() - first;
            const PlotCurves curves = DecimatedCurves(values, codes, first, count, columns);
            QVERIFY(curves.samples.size() <= 2 * columns);
            COMPARE_CURVES(curves, Reference(values, codes, first, count, columns));
        }
    }
}

void PlotWindowTest::opensWithRussianTexts() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    QCOMPARE(plot->windowTitle(), QStringLiteral("График"));
    QCOMPARE(plot->RowAxis->titleText(), QStringLiteral("Номер отсчёта"));
    QCOMPARE(plot->ValueAxis->titleText(), QStringLiteral("Значение"));
    QCOMPARE(plot->ErrorAxis->titleText(), QStringLiteral("Ошибка, ЕМР"));
    QCOMPARE(plot->SamplesSeries->name(), QStringLiteral("Отсчёты"));
    QCOMPARE(plot->QuantizedSeries->name(), QStringLiteral("Квантованные"));
    QCOMPARE(plot->ErrorSeries->name(), QStringLiteral("Ошибка"));
    QCOMPARE(plot->Chart->title(), QStringLiteral("Округление"));
    QCOMPARE(plot->ErrorSeries->attachedAxes(),
             (QList<QAbstractAxis*>{plot->RowAxis, plot->ErrorAxis}));
}

void PlotWindowTest::wholeTableReducedToPixelColumns() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    QVERIFY(!plot->Zoomed());
    QCOMPARE(plot->RowAxis->min(), 1.0);
    QCOMPARE(plot->RowAxis->max(), double(kSamples));
    const int columns = plot->DrawnColumns();
    QVERIFY2(columns >= plot->PixelColumns() && columns < 2 * plot->PixelColumns(),
             qPrintable(QString::number(columns)));
    QVERIFY(columns > 100);
    for (const QLineSeries* series :
         {plot->SamplesSeries, plot->QuantizedSeries, plot->ErrorSeries}) {
        QVERIFY(series->count() <= 2 * columns);
        QVERIFY(series->count() > columns);
    }
    const PlotCurves shown = Shown(*plot);
    COMPARE_CURVES(shown, Expected(*plot, mainForm->Samples().codes));
    // Extremes of the whole table are drawn, and the value axes hold every
    // point drawn (how closely: valueAxesFitTheCurves).
    const auto [low, high] = std::minmax_element(values_.begin(), values_.end());
    QCOMPARE(Extremes(shown.samples), std::pair(*low, *high));
    VERIFY_INSIDE_AXIS(plot->ValueAxis, &shown.samples, &shown.quantized);
    VERIFY_INSIDE_AXIS(plot->ErrorAxis, &shown.errors);
}

void PlotWindowTest::followsModeSwitch() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const PlotCurves rounded = Shown(*plot);
    mainForm->Ogran->Button(1)->click();
    Drawn(plot);
    QCOMPARE(plot->Chart->title(), QStringLiteral("Усечение"));
    const std::vector<std::uint16_t> truncated = Codes(values_, veltral::LimitMode::Trunc);
    const PlotCurves shown = Shown(*plot);
    COMPARE_CURVES(shown, Expected(*plot, truncated));
    QString why;
    QVERIFY(!Same(shown.errors, rounded.errors, &why));
    VERIFY_INSIDE_AXIS(plot->ErrorAxis, &shown.errors);

    mainForm->Ogran->Button(0)->click();
    Drawn(plot);
    COMPARE_CURVES(Shown(*plot), rounded);
}

// The value axes after a load (and, for truncation, after the switch to it):
// each spans its curves' smallest and largest y and 5% of the distance
// between them beyond each; curves of a single y, 0.1 (values) or 1 LSB
// (errors) beyond it either way; no points at all, the same about 0.
void PlotWindowTest::valueAxesFitTheCurves_data() {
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("valueLow");
    QTest::addColumn<double>("valueHigh");
    QTest::addColumn<double>("errorLow");
    QTest::addColumn<double>("errorHigh");

    // Words that are exactly the values: no error.
    QTest::newRow("exact words") << QByteArray("0.5 -0.25 0.125 0.75\n") << 0 << -0.3 << 0.8 << -1.0
                                 << 1.0;
    // 1.5 LSB (3 / 65536) rounds up to 2 LSB, above the value, and truncates
    // to 1 LSB, below it: the quantized curve sets the low end there.
    QTest::newRow("half a unit rounded")
        << QByteArray("0.25 0.0000457763671875\n") << 0 << -0.012451934814453125
        << 0.262497711181640625 << -0.025 << 0.525;
    QTest::newRow("half a unit truncated")
        << QByteArray("0.25 0.0000457763671875\n") << 1 << -0.01246795654296875
        << 0.26249847412109375 << -0.525 << 0.025;
    // 1.5 saturates to 32767 LSB: an error of 32767 - 49152 LSB.
    QTest::newRow("saturated") << QByteArray("1.5 -0.25\n") << 0 << -0.3375 << 1.5875 << -17204.25
                               << 819.25;
    QTest::newRow("one sample") << QByteArray("0.25\n") << 0 << 0.15 << 0.35 << -1.0 << 1.0;
    QTest::newRow("equal samples")
        << QByteArray("-0.5\n-0.5\n") << 1 << -0.6 << -0.4 << -1.0 << 1.0;
    QTest::newRow("no samples") << QByteArray(" \n") << 0 << -0.1 << 0.1 << -1.0 << 1.0;
}

void PlotWindowTest::valueAxesFitTheCurves() {
    QFETCH(QByteArray, samples);
    QFETCH(int, mode);
    QFETCH(double, valueLow);
    QFETCH(double, valueHigh);
    QFETCH(double, errorLow);
    QFETCH(double, errorHigh);
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const QString path = WriteSamples(QStringLiteral("fit.dat"), samples);
    QVERIFY(!path.isEmpty());
    mainForm->LoadSampleFile(path);
    Drawn(plot);
    mainForm->Ogran->Button(mode)->click();
    Drawn(plot);
    QCOMPARE(plot->ValueAxis->min(), valueLow);
    QCOMPARE(plot->ValueAxis->max(), valueHigh);
    QCOMPARE(plot->ErrorAxis->min(), errorLow);
    QCOMPARE(plot->ErrorAxis->max(), errorHigh);
}

void PlotWindowTest::rubberBandZoomRedraws() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const QRectF area = plot->Chart->plotArea();
    QWidget* view = plot->View->viewport();
    const QPoint from(int(area.left() + area.width() * 0.3), int(area.top() + 1));
    const QPoint to(int(area.left() + area.width() * 0.4), int(area.bottom() - 1));
    const double valueLow = plot->ValueAxis->min();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    Drawn(plot);

    QVERIFY(plot->Zoomed());
    const double rows = double(kSamples);
    QVERIFY2(std::abs(plot->RowAxis->min() - 0.3 * rows) < 0.01 * rows,
             qPrintable(QString::number(plot->RowAxis->min())));
    QVERIFY2(std::abs(plot->RowAxis->max() - 0.4 * rows) < 0.01 * rows,
             qPrintable(QString::number(plot->RowAxis->max())));
    QVERIFY(std::abs(plot->ValueAxis->min() - valueLow) < 0.05);
    COMPARE_CURVES(Shown(*plot), Expected(*plot, mainForm->Samples().codes));
    QVERIFY(plot->SamplesSeries->count() <= 2 * plot->DrawnColumns());
}

void PlotWindowTest::zoomThenModeSwitchKeepsZoom() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    plot->ZoomTo(250000.5, 250040);
    Drawn(plot);
    // Rows 250001 to 250040 and one on each side: every sample a point.
    QCOMPARE(plot->SamplesSeries->count(), 42);
    QCOMPARE(plot->SamplesSeries->at(0), QPointF(250000, values_[249999]));
    const double valueLow = plot->ValueAxis->min();
    const double valueHigh = plot->ValueAxis->max();

    mainForm->Ogran->Button(1)->click();
    Drawn(plot);
    QVERIFY(plot->Zoomed());
    QCOMPARE(plot->RowAxis->min(), 250000.5);
    QCOMPARE(plot->RowAxis->max(), 250040.0);
    QCOMPARE(plot->ValueAxis->min(), valueLow);
    QCOMPARE(plot->ValueAxis->max(), valueHigh);
    COMPARE_CURVES(Shown(*plot), Expected(*plot, Codes(values_, veltral::LimitMode::Trunc)));
}

void PlotWindowTest::reset_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("right click") << "right click";
    QTest::newRow("Esc") << "Esc";
}

void PlotWindowTest::reset() {
    QFETCH(QString, how);
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const PlotCurves whole = Shown(*plot);
    const double valueLow = plot->ValueAxis->min();
    plot->Chart->zoomIn(plot->Chart->plotArea().adjusted(100, 50, -100, -50));
    Drawn(plot);
    QVERIFY(plot->Zoomed());
    QVERIFY(plot->ValueAxis->min() != valueLow);

    if (how == "Esc") {
        QTest::keyClick(plot, Qt::Key_Escape);
    } else {
        QTest::mouseClick(plot->View->viewport(), Qt::RightButton, {},
                          plot->Chart->plotArea().center().toPoint());
    }
    Drawn(plot);
    QVERIFY(!plot->Zoomed());
    QCOMPARE(plot->RowAxis->min(), 1.0);
    QCOMPARE(plot->RowAxis->max(), double(kSamples));
    QCOMPARE(plot->ValueAxis->min(), valueLow);
    COMPARE_CURVES(Shown(*plot), whole);
    QVERIFY(mainForm->isVisible());  // Esc there is not Esc here
}

void PlotWindowTest::resizeRedrawsForWiderPlot() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const int before = plot->DrawnColumns();
    plot->resize(plot->width() + 300, plot->height());
    QTRY_VERIFY(plot->DrawnColumns() > before + 250);
    Drawn(plot);
    COMPARE_CURVES(Shown(*plot), Expected(*plot, mainForm->Samples().codes));
    plot->resize(plot->width() - 300, plot->height());
    Drawn(plot);
}

void PlotWindowTest::followsNewLoad() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    plot->ZoomTo(10, 20);
    Drawn(plot);
    QFile small(folder_.filePath("five.dat"));
    QVERIFY(small.open(QIODevice::WriteOnly));
    small.write("0.5 -0.25 0.125 1.5 -0.0001\n");
    small.close();
    mainForm->LoadSampleFile(small.fileName());
    Drawn(plot);
    QVERIFY(!plot->Zoomed());
    QCOMPARE(plot->RowAxis->min(), 1.0);
    QCOMPARE(plot->RowAxis->max(), 5.0);
    QCOMPARE(plot->SamplesSeries->points(),
             (QList<QPointF>{{1, 0.5}, {2, -0.25}, {3, 0.125}, {4, 1.5}, {5, -0.0001}}));
    QCOMPARE(plot->QuantizedSeries->at(3), QPointF(4, 32767 / 32768.0));
    QCOMPARE(plot->ErrorSeries->at(0), QPointF(1, 0));

    // Values that no axis could span are drawn at the limit.
    small.setFileName(folder_.filePath("huge.dat"));
    QVERIFY(small.open(QIODevice::WriteOnly));
    small.write("1e308 -1.7e308 0.5\n");
    small.close();
    mainForm->LoadSampleFile(small.fileName());
    Drawn(plot);
    QCOMPARE(plot->SamplesSeries->at(0), QPointF(1, 1e300));
    for (const QValueAxis* axis : {plot->ValueAxis, plot->ErrorAxis}) {
        QVERIFY(std::isfinite(axis->max() - axis->min()));
        QVERIFY(axis->max() >= 1e300 && axis->min() <= -1e300);
    }
    plot->View->viewport()->repaint();

    mainForm->LoadSampleFile(samplesPath_);
    Drawn(plot);
    QCOMPARE(plot->RowAxis->max(), double(kSamples));
}

void PlotWindowTest::closesWithMainWindow() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    mainForm->activateWindow();
    QVERIFY(ActiveItself(mainForm));
    QTest::keyClick(mainForm, Qt::Key_Escape);
    QVERIFY(Application->Terminated());
    QVERIFY(!plot->isVisible());
    QPointer<TformPlot> watched(plot);
    application_->DestroyForms();
    mainForm = nullptr;
    QVERIFY(watched.isNull());
}

QTEST_MAIN(PlotWindowTest)
#include "plot_window_test.moc"
