// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plot window on the offscreen platform: the reduction of the rows to
// pixel columns and the round ticks, each against a plain reference; then
// the window on a million samples through zooms, mode switches, resets, a
// resize, new loads, legend clicks and both tabs.
#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QPointer>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "analysis/response_comparison.h"
#include "grid/SampleGrid.h"
#include "main/Main.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/RadioGroup.h"
#include "plot/AxisTicks.h"
#include "plot/Plot.h"
#include "plot/PlotPanes.h"
#include "plot/PlotView.h"
#include "plot/ResponseCurves.h"
#include "plot/RowBands.h"
#include "plot/SampleCurves.h"
#include "words/decimal_separator.h"
#include "words/encoder.h"

namespace {

constexpr std::size_t kSamples = 1000000;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The value a code word stands for.
double WordValue(std::uint16_t code) {
    const int magnitude = code & 0x7FFF;
    return ((code & 0x8000) != 0 ? -magnitude : magnitude) / 32768.0;
}

std::vector<std::uint16_t> Codes(const std::vector<double>& values, veltral::LimitMode mode) {
    std::vector<std::uint16_t> codes;
    for (const double value : values) {
        codes.push_back(static_cast<std::uint16_t>(veltral::EncodeWord(value, mode)));
    }
    return codes;
}

// The bands by their definition: rows [begin, end) of each pixel column (or
// each row alone), their extremes taken one by one.
std::vector<RowBand> Reference(std::span<const double> values, std::span<const std::uint16_t> codes,
                               std::size_t first, std::size_t count, int columns) {
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    const bool perRow = count <= width;
    std::vector<RowBand> bands;
    for (std::size_t c = 0; c < (perRow ? count : width); ++c) {
        const std::size_t begin = first + (perRow ? c : c * count / width);
        const std::size_t end = first + (perRow ? c + 1 : (c + 1) * count / width);
        RowBand band{begin, end - 1, kInf, -kInf, kInf, -kInf, kInf, -kInf, false};
        for (std::size_t i = begin; i < end; ++i) {
            const double quantized = WordValue(codes[i]);
            band.sampleLow = std::min(band.sampleLow, std::clamp(values[i], -1e300, 1e300));
            band.sampleHigh = std::max(band.sampleHigh, std::clamp(values[i], -1e300, 1e300));
            band.quantizedLow = std::min(band.quantizedLow, quantized);
            band.quantizedHigh = std::max(band.quantizedHigh, quantized);
            if (std::fabs(values[i]) >= 1) {
                band.saturated = true;
            } else {
                const double error = (quantized - values[i]) * 32768.0;
                band.errorLow = std::min(band.errorLow, error);
                band.errorHigh = std::max(band.errorHigh, error);
            }
        }
        bands.push_back(band);
    }
    return bands;
}

QString Described(const RowBand& b) {
    return QStringLiteral("rows %1..%2 samples %3..%4 quantized %5..%6 errors %7..%8 saturated %9")
        .arg(b.first)
        .arg(b.last)
        .arg(b.sampleLow, 0, 'g', 17)
        .arg(b.sampleHigh, 0, 'g', 17)
        .arg(b.quantizedLow, 0, 'g', 17)
        .arg(b.quantizedHigh, 0, 'g', 17)
        .arg(b.errorLow, 0, 'g', 17)
        .arg(b.errorHigh, 0, 'g', 17)
        .arg(b.saturated);
}

// "" when the bands are the same, else the first that differs.
QString BandsMismatch(const std::vector<RowBand>& actual, const std::vector<RowBand>& expected) {
    if (actual.size() != expected.size()) {
        return QStringLiteral("%1 bands, expected %2").arg(actual.size()).arg(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (!(actual[i] == expected[i])) {
            return QStringLiteral("band %1: %2, expected %3")
                .arg(i)
                .arg(Described(actual[i]), Described(expected[i]));
        }
    }
    return {};
}

#define COMPARE_BANDS(actual, expected)                                \
    do {                                                               \
        const QString bandsMismatch = BandsMismatch(actual, expected); \
        QVERIFY2(bandsMismatch.isEmpty(), qPrintable(bandsMismatch));  \
    } while (false)

// The step of RoundTicks found by trying every candidate from small to
// large: the first of 1, 2 and 5 times 10^k for which no range of `span`
// holds more than `most` of its multiples.
double PlainStep(double span, int most, bool whole) {
    for (int k = -330; k <= 310; ++k) {
        for (const int m : {1, 2, 5}) {
            const double step = k < 0 ? m / std::pow(10.0, -k) : m * std::pow(10.0, k);
            if (whole && step < 1) continue;
            if (std::floor(span / step) + 1 <= most) return step;
        }
    }
    return kInf;
}

// The labels of `axis` in order (Qt asks for a mutable axis).
QStringList Labels(const QCategoryAxis* axis) {
    return const_cast<QCategoryAxis*>(axis)->categoriesLabels();
}

// "" when every label of `axis` stands where RoundTicks puts it for the
// axis's range, else what differs.
QString TicksMismatch(const QCategoryAxis* axis, bool whole) {
    const QStringList labels = Labels(axis);
    const double low = axis->min();
    const double high = axis->max();
    // The count the axis was given is not known: the ticks must be those of
    // some count, a step of 1, 2 or 5 times a power of ten.
    for (int most = 2; most <= 60; ++most) {
        const std::vector<AxisTick> ticks = RoundTicks(low, high, most, whole);
        if (static_cast<qsizetype>(ticks.size()) != labels.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < ticks.size() && same; ++i) {
            same = ticks[i].label == labels[qsizetype(i)] &&
                   ticks[i].value == axis->endValue(labels[qsizetype(i)]);
        }
        if (same) return {};
    }
    return QStringLiteral("labels %1 on %2 .. %3 are no round ticks")
        .arg(labels.join(QStringLiteral(", ")))
        .arg(low, 0, 'g', 17)
        .arg(high, 0, 'g', 17);
}

#define VERIFY_ROUND_TICKS(axis, whole)                               \
    do {                                                              \
        const QString ticksMismatch = TicksMismatch(axis, whole);     \
        QVERIFY2(ticksMismatch.isEmpty(), qPrintable(ticksMismatch)); \
    } while (false)

// The points of a band mode's area edge: one at each band's middle row.
QList<QPointF> MiddlePoints(const std::vector<RowBand>& bands, double RowBand::*y) {
    QList<QPointF> points;
    for (const RowBand& band : bands) {
        points << QPointF(double(band.first + band.last) / 2 + 1, band.*y);
    }
    return points;
}

// Exact comparison: QPointF's own == is fuzzy.
bool SamePoints(const QList<QPointF>& a, const QList<QPointF>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].x() != b[i].x() || a[i].y() != b[i].y()) return false;
    }
    return true;
}

// Waits until `window` itself is the active window. qWaitForWindowActive
// takes the main window for active while the plot window it owns is, and
// would let its activation still pending take the keys meant for the plot.
bool ActiveItself(const QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The point in `view` of the legend entry labelled `name` in its chart.
std::optional<QPoint> LegendEntryAt(const PlotView* view, const QString& name) {
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible() || text->toPlainText() != name) continue;
        if (!view->chart()->legend()->isAncestorOf(item)) continue;
        return view->mapFromScene(text->mapToScene(text->boundingRect().center()));
    }
    return std::nullopt;
}

}  // namespace

class PlotWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void reduceRows_data();
    void reduceRows();
    void reduceRowsSweep();
    void roundTicks_data();
    void roundTicks();
    void roundTicksSweep();

    void opensWithRussianTexts();
    void wholeTableReducedToPixelColumns();
    void followsModeSwitch();
    void rubberBandZoomsBothPanes();
    void fewRowsDrawnAsSteps();
    void deepZoomKeepsWholeRowLabels();
    void reset_data();
    void reset();
    void resizeRedrawsForWiderPlot();
    void saturatedRowsMarkedOutsideTheErrorBand();
    void followsNewLoad();
    void emptyTableShowsNoData();
    void legendClickHidesAndShows_data();
    void legendClickHidesAndShows();
    void plotAreasStandAboveEachOther();
    void responseTab();
    void responseFollowsModeSwitch();
    void closesWithMainWindow();

  private:
    TformPlot* OpenPlot();
    // A sample file of `text` in the test's folder; "" when it cannot be
    // written.
    QString WriteSamples(const QString& name, const QByteArray& text) const;
    // Waits until the curves of the last change are drawn.
    void Drawn(TformPlot* plot);
    // The bands the samples tab should show for its x range.
    std::vector<RowBand> Expected(const TformPlot& plot,
                                  std::span<const std::uint16_t> codes) const;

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
    samplesPath_ = WriteSamples(QStringLiteral("million.dat"), text);
    QVERIFY(!samplesPath_.isEmpty());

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
        plot->Tabs->setCurrentIndex(0);
        for (PlotPanes* panes : {plot->SamplesPanes, plot->ResponsePanes}) {
            panes->ResetZoom();
            for (QAbstractSeries* series : panes->Upper->series() + panes->Lower->series()) {
                if (panes->Shown(series) == false) panes->SetShown(series, true);
            }
        }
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
    if (plot->SamplesPanes->DrawnColumns() != plot->SamplesPanes->PixelColumns()) {
        plot->SamplesPanes->ResetZoom();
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

std::vector<RowBand> PlotWindowTest::Expected(const TformPlot& plot,
                                              std::span<const std::uint16_t> codes) const {
    // The rows in view and one more on each side.
    const PlotPanes* panes = plot.SamplesPanes;
    const double rows = double(values_.size());
    const double firstRow = std::clamp(std::ceil(panes->XLow()) - 1, 1.0, rows);
    const double lastRow = std::clamp(std::floor(panes->XHigh()) + 1, 0.0, rows);
    return Reference(values_, codes, std::size_t(firstRow) - 1, std::size_t(lastRow - firstRow) + 1,
                     panes->DrawnColumns());
}

void PlotWindowTest::reduceRows_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<double>>("sampleLows");  // of each band

    QTest::newRow("few rows: one band each")
        << QList<double>{0.5, -0.25, 0.125} << 0 << 3 << 3 << QList<double>{0.5, -0.25, 0.125};
    QTest::newRow("from an offset")
        << QList<double>{0.5, -0.25, 0.125, 0.75} << 1 << 2 << 4 << QList<double>{-0.25, 0.125};
    QTest::newRow("one column of all")
        << QList<double>{0.1, 0.9, 0.5, -0.9, 0.2} << 0 << 5 << 1 << QList<double>{-0.9};
    QTest::newRow("two columns of unequal size") << QList<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}
                                                 << 0 << 7 << 2 << QList<double>{0.1, 0.4};
    QTest::newRow("columns below one count as one")
        << QList<double>{0.3, 0.2, 0.1} << 0 << 3 << 0 << QList<double>{0.1};
    QTest::newRow("saturated rows leave the error alone")
        << QList<double>{1.5, 0.25, -1.0, 0.99999} << 0 << 4 << 2 << QList<double>{0.25, -1.0};
    QTest::newRow("a column of saturated rows alone")
        << QList<double>{2.0, -3.0, 0.5, 0.5} << 0 << 4 << 2 << QList<double>{-3.0, 0.5};
    QTest::newRow("beyond what can be drawn")
        << QList<double>{1e308, -1.7e308, 0.5} << 0 << 3 << 3 << QList<double>{1e300, -1e300, 0.5};
    QTest::newRow("nothing") << QList<double>{0.5} << 0 << 0 << 3 << QList<double>{};
}

void PlotWindowTest::reduceRows() {
    QFETCH(QList<double>, values);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(QList<double>, sampleLows);
    const std::vector<double> input(values.begin(), values.end());
    const std::vector<std::uint16_t> codes = Codes(input, veltral::LimitMode::Round);
    const std::vector<RowBand> bands =
        ReduceRows(input, codes, std::size_t(first), std::size_t(count), columns);
    QCOMPARE(qsizetype(bands.size()), sampleLows.size());
    for (qsizetype i = 0; i < sampleLows.size(); ++i) {
        QCOMPARE(bands[std::size_t(i)].sampleLow, sampleLows[i]);
    }
    COMPARE_BANDS(bands, Reference(input, codes, std::size_t(first), std::size_t(count), columns));
}

// Every column count up to past the point where every row is a band, on
// random values with saturated ones, negative zero and the word 0x8000, on
// one thread and on three.
void PlotWindowTest::reduceRowsSweep() {
    QRandomGenerator random(12);
    std::vector<double> values;
    for (int i = 0; i < 997; ++i) values.push_back(random.bounded(2.4) - 1.2);
    values[10] = -0.0;
    values[11] = -1e-9;  // encodes to 0x0000
    std::vector<std::uint16_t> codes = Codes(values, veltral::LimitMode::Trunc);
    codes[12] = 0x8000;  // not made by the encoder, but a word all the same
    for (int columns = 1; columns <= 1000; columns += columns < 80 ? 1 : 37) {
        for (const std::size_t first : {std::size_t{0}, std::size_t{333}}) {
            const std::size_t count = values.size() - first;
            const std::vector<RowBand> expected = Reference(values, codes, first, count, columns);
            COMPARE_BANDS(ReduceRows(values, codes, first, count, columns), expected);
            COMPARE_BANDS(ReduceRows(values, codes, first, count, columns, 3), expected);
        }
    }
}

void PlotWindowTest::roundTicks_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("most");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("values about 0")
        << -1.099 << 1.099 << 8 << false << QStringList{"-1.0", "-0.5", "0", "0.5", "1.0"};
    QTest::newRow("0, not -5.12e-07")
        << -0.0000005 << 0.5494 << 4 << false << QStringList{"0", "0.2", "0.4"};
    QTest::newRow("a deep zoom: no label twice")
        << 1.00695 << 1.00745 << 6 << false
        << QStringList{"1.0070", "1.0071", "1.0072", "1.0073", "1.0074"};
    QTest::newRow("errors in LSB")
        << -0.525 << 0.525 << 6 << false << QStringList{"-0.4", "-0.2", "0", "0.2", "0.4"};
    QTest::newRow("rows") << 1.0 << 1000000.0 << 8 << true
                          << QStringList{"200000", "400000", "600000", "800000", "1000000"};
    QTest::newRow("a few rows") << 250000.5 << 250040.0 << 5 << true
                                << QStringList{"250010", "250020", "250030", "250040"};
    QTest::newRow("eight of them, the most")
        << 250000.5 << 250040.0 << 8 << true << QStringList{"250005", "250010", "250015", "250020",
                                                            "250025", "250030", "250035", "250040"};
    QTest::newRow("rows, two in view") << 9.3 << 11.3 << 8 << true << QStringList{"10", "11"};
    QTest::newRow("huge values") << -1.05e300 << 1.05e300 << 5 << false
                                 << QStringList{"-1.0e+300", "-5.0e+299", "0", "5.0e+299",
                                                "1.0e+300"};
    QTest::newRow("tiny values") << 0.000001 << 0.0000031 << 5 << false
                                 << QStringList{"1.0e-06", "1.5e-06", "2.0e-06", "2.5e-06",
                                                "3.0e-06"};
    QTest::newRow("decibels") << -112.0 << 6.0 << 7 << false
                              << QStringList{"-100", "-80", "-60", "-40", "-20", "0"};
    QTest::newRow("frequency") << 0.0 << 0.5 << 7 << false
                               << QStringList{"0", "0.1", "0.2", "0.3", "0.4", "0.5"};
}

void PlotWindowTest::roundTicks() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, most);
    QFETCH(bool, whole);
    QFETCH(QStringList, labels);
    QStringList shown;
    for (const AxisTick& tick : RoundTicks(low, high, most, whole)) shown << tick.label;
    QCOMPARE(shown, labels);
}

// Random ranges of every size, about 0 and far from it: the step is the
// plain one, every multiple of it in the range is a tick and no other,
// labels read back as their values and none comes twice, 0 is "0".
void PlotWindowTest::roundTicksSweep() {
    QRandomGenerator random(7);
    for (int round = 0; round < 20000; ++round) {
        const double scale = std::pow(10.0, random.bounded(-12, 12));
        const double centre = (random.bounded(2.0) - 1) * scale * random.bounded(1000.0);
        const double span = scale * (0.001 + random.bounded(10.0));
        const double low = centre - span * random.bounded(1.0);
        const double high = low + span;
        const int most = random.bounded(2, 20);
        const bool whole = round % 3 == 0;
        const QString where = QStringLiteral("%1 .. %2, at most %3%4")
                                  .arg(low, 0, 'g', 17)
                                  .arg(high, 0, 'g', 17)
                                  .arg(most)
                                  .arg(whole ? " whole" : "");
        const double step = RoundStep(high - low, most, whole);
        QVERIFY2(step == PlainStep(high - low, most, whole), qPrintable(where));
        const std::vector<AxisTick> ticks = RoundTicks(low, high, most, whole);
        QVERIFY2(int(ticks.size()) <= most, qPrintable(where));
        // Every multiple within the range is there: one more would lie
        // outside it on either side.
        if (!ticks.empty()) {
            QVERIFY2(ticks.front().value - step < low, qPrintable(where));
            QVERIFY2(ticks.back().value + step > high, qPrintable(where));
        } else {
            QVERIFY2(std::floor(high / step) < std::ceil(low / step), qPrintable(where));
        }
        QStringList labels;
        for (const AxisTick& tick : ticks) {
            QVERIFY2(low <= tick.value && tick.value <= high, qPrintable(where));
            const double multiple = tick.value / step;
            QVERIFY2(std::fabs(multiple - std::round(multiple)) < 1e-6, qPrintable(where));
            bool read = false;
            const double back = tick.label.toDouble(&read);
            QVERIFY2(read && std::fabs(back - tick.value) <= step * 1e-3,
                     qPrintable(where + ": " + tick.label));
            QVERIFY2(!labels.contains(tick.label), qPrintable(where + ": " + tick.label));
            QVERIFY2((tick.label == QLatin1String("0")) == (tick.value == 0),
                     qPrintable(where + ": " + tick.label));
            if (whole) QVERIFY2(!tick.label.contains('.'), qPrintable(where));
            labels << tick.label;
        }
    }
}

void PlotWindowTest::opensWithRussianTexts() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    QCOMPARE(plot->windowTitle(), QStringLiteral("График"));
    QCOMPARE(plot->Tabs->count(), 2);
    QCOMPARE(plot->Tabs->tabText(0), QStringLiteral("Отсчёты"));
    QCOMPARE(plot->Tabs->tabText(1), QStringLiteral("АЧХ"));
    const PlotPanes* samples = plot->SamplesPanes;
    QCOMPARE(samples->X->titleText(), QStringLiteral("Номер отсчёта"));
    QCOMPARE(samples->UpperY->titleText(), QStringLiteral("Значение"));
    QCOMPARE(samples->LowerY->titleText(), QStringLiteral("Ошибка, ЕМР"));
    QCOMPARE(samples->Upper->title(), QStringLiteral("Округление"));
    QCOMPARE(plot->Samples()->SamplesBand->name(), QStringLiteral("Отсчёты"));
    QCOMPARE(plot->Samples()->QuantizedSteps->name(), QStringLiteral("Квантованные"));
    QCOMPARE(plot->Samples()->ErrorBand->name(), QStringLiteral("Ошибка"));
    QCOMPARE(plot->Samples()->SaturatedMarks->name(), QStringLiteral("Насыщение"));
    const PlotPanes* response = plot->ResponsePanes;
    QCOMPARE(response->X->titleText(), QStringLiteral("Частота, доля fs"));
    QCOMPARE(response->UpperY->titleText(), QStringLiteral("Уровень, дБ"));
    QCOMPARE(response->LowerY->titleText(), QStringLiteral("Разность, дБ"));
    QCOMPARE(plot->Response()->DifferenceLine->name(), QStringLiteral("Разность"));
    QCOMPARE(plot->Samples()->ErrorBand->attachedAxes(),
             (QList<QAbstractAxis*>{samples->X, samples->LowerY}));
    QVERIFY(!samples->NoData->isVisible());
}

void PlotWindowTest::wholeTableReducedToPixelColumns() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const PlotPanes* panes = plot->SamplesPanes;
    const SampleCurves* curves = plot->Samples();
    QVERIFY(!panes->Zoomed());
    QCOMPARE(panes->XLow(), 1.0);
    QCOMPARE(panes->XHigh(), double(kSamples));
    QCOMPARE(panes->UpperX->min(), 1.0);
    QCOMPARE(panes->UpperX->max(), double(kSamples));
    QVERIFY(panes->DrawnColumns() > 100);
    QVERIFY(!curves->PerRow());
    COMPARE_BANDS(curves->Bands(), Expected(*plot, mainForm->Samples().codes));
    // A point per pixel column on each edge of each band; no steps, no line.
    QVERIFY(SamePoints(curves->SamplesBand->upperSeries()->points(),
                       MiddlePoints(curves->Bands(), &RowBand::sampleHigh)));
    QVERIFY(SamePoints(curves->QuantizedBand->lowerSeries()->points(),
                       MiddlePoints(curves->Bands(), &RowBand::quantizedLow)));
    QVERIFY(SamePoints(curves->ErrorBand->upperSeries()->points(),
                       MiddlePoints(curves->Bands(), &RowBand::errorHigh)));
    QCOMPARE(curves->QuantizedSteps->count(), 0);
    QCOMPARE(curves->SamplesLine->count(), 0);
    // The extremes of the whole table are drawn, and each pane holds its
    // curves with 5% of their span to spare on either side.
    const auto [low, high] = std::minmax_element(values_.begin(), values_.end());
    QCOMPARE(panes->UpperY->min(), *low - (*high - *low) * 0.05);
    QCOMPARE(panes->UpperY->max(), *high + (*high - *low) * 0.05);
    VERIFY_ROUND_TICKS(panes->X, true);
    VERIFY_ROUND_TICKS(panes->UpperY, false);
    VERIFY_ROUND_TICKS(panes->LowerY, false);
    QCOMPARE(Labels(panes->UpperX), Labels(panes->X));
    QVERIFY(Labels(panes->UpperY).contains(QStringLiteral("0")));
}

void PlotWindowTest::followsModeSwitch() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const SampleCurves* curves = plot->Samples();
    const QList<QPointF> roundedErrors = curves->ErrorBand->upperSeries()->points();
    QCOMPARE(curves->Guides[0]->at(0).y(), -0.5);
    QCOMPARE(curves->Guides[1]->at(0).y(), 0.5);
    QCOMPARE(curves->Guides[2]->count(), 0);

    mainForm->Ogran->Button(1)->click();
    Drawn(plot);
    QCOMPARE(plot->SamplesPanes->Upper->title(), QStringLiteral("Усечение"));
    const std::vector<std::uint16_t> truncated = Codes(values_, veltral::LimitMode::Trunc);
    COMPARE_BANDS(curves->Bands(), Expected(*plot, truncated));
    QVERIFY(!SamePoints(curves->ErrorBand->upperSeries()->points(), roundedErrors));
    // Truncation: 0 to 1 LSB either way.
    QCOMPARE(curves->Guides[0]->points(), (QList<QPointF>{{1, -1}, {double(kSamples), -1}}));
    QCOMPARE(curves->Guides[1]->at(0).y(), 0.0);
    QCOMPARE(curves->Guides[2]->at(1).y(), 1.0);
    QVERIFY(plot->SamplesPanes->LowerY->min() <= -1 && plot->SamplesPanes->LowerY->max() >= 1);

    mainForm->Ogran->Button(0)->click();
    Drawn(plot);
    QVERIFY(SamePoints(curves->ErrorBand->upperSeries()->points(), roundedErrors));
}

void PlotWindowTest::rubberBandZoomsBothPanes() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    PlotPanes* panes = plot->SamplesPanes;
    for (PlotView* view : {panes->UpperView, panes->LowerView}) {
        panes->ResetZoom();
        Drawn(plot);
        const QRectF area = view->chart()->plotArea();
        const QPoint from(int(area.left() + area.width() * 0.3), int(area.top() + 1));
        const QPoint to(int(area.left() + area.width() * 0.4), int(area.bottom() - 1));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view->viewport(), to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        Drawn(plot);

        QVERIFY(panes->Zoomed());
        const double rows = double(kSamples);
        QVERIFY2(std::abs(panes->XLow() - 0.3 * rows) < 0.01 * rows,
                 qPrintable(QString::number(panes->XLow())));
        QVERIFY2(std::abs(panes->XHigh() - 0.4 * rows) < 0.01 * rows,
                 qPrintable(QString::number(panes->XHigh())));
        // Both panes on the same rows; each fits its own curves again.
        QCOMPARE(panes->UpperX->min(), panes->XLow());
        QCOMPARE(panes->UpperX->max(), panes->XHigh());
        COMPARE_BANDS(plot->Samples()->Bands(), Expected(*plot, mainForm->Samples().codes));
        double low = kInf, high = -kInf;
        for (const RowBand& band : plot->Samples()->Bands()) {
            low = std::min({low, band.sampleLow, band.quantizedLow});
            high = std::max({high, band.sampleHigh, band.quantizedHigh});
        }
        QCOMPARE(panes->UpperY->min(), low - (high - low) * 0.05);
        QCOMPARE(panes->UpperY->max(), high + (high - low) * 0.05);
        double errorLow = -0.5, errorHigh = 0.5;  // the guides
        for (const RowBand& band : plot->Samples()->Bands()) {
            if (!band.hasError()) continue;
            errorLow = std::min(errorLow, band.errorLow);
            errorHigh = std::max(errorHigh, band.errorHigh);
        }
        QCOMPARE(panes->LowerY->min(), errorLow - (errorHigh - errorLow) * 0.05);
        QCOMPARE(panes->LowerY->max(), errorHigh + (errorHigh - errorLow) * 0.05);
        VERIFY_ROUND_TICKS(panes->X, true);
    }
}

void PlotWindowTest::fewRowsDrawnAsSteps() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    PlotPanes* panes = plot->SamplesPanes;
    const SampleCurves* curves = plot->Samples();
    panes->ZoomTo(250000.5, 250040);
    Drawn(plot);
    // Rows 250001 to 250040 and one on each side, each a step a row wide
    // with its sample at its middle, dotted, and its error a bar from 0.
    QVERIFY(curves->PerRow());
    QCOMPARE(curves->Bands().size(), std::size_t{42});
    QCOMPARE(curves->QuantizedSteps->count(), 84);
    const double quantized = WordValue(mainForm->Samples().codes[249999]);
    QCOMPARE(curves->QuantizedSteps->at(0), QPointF(249999.5, quantized));
    QCOMPARE(curves->QuantizedSteps->at(1), QPointF(250000.5, quantized));
    QCOMPARE(curves->SamplesLine->count(), 42);
    QCOMPARE(curves->SamplesLine->at(0), QPointF(250000, values_[249999]));
    QVERIFY(curves->SamplesLine->pointsVisible());
    const double error = (quantized - values_[249999]) * 32768;
    QCOMPARE(curves->ErrorBand->upperSeries()->at(0).y(), std::max(error, 0.0));
    QCOMPARE(curves->ErrorBand->lowerSeries()->at(0).y(), std::min(error, 0.0));
    QCOMPARE(curves->SamplesBand->upperSeries()->count(), 0);
    VERIFY_ROUND_TICKS(panes->X, true);
    QVERIFY(Labels(panes->X).size() >= 2);

    // The mode switch keeps the zoom and draws the new words.
    mainForm->Ogran->Button(1)->click();
    Drawn(plot);
    QVERIFY(panes->Zoomed());
    QCOMPARE(panes->XLow(), 250000.5);
    QCOMPARE(panes->XHigh(), 250040.0);
    COMPARE_BANDS(curves->Bands(), Expected(*plot, Codes(values_, veltral::LimitMode::Trunc)));
}

void PlotWindowTest::deepZoomKeepsWholeRowLabels() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    PlotPanes* panes = plot->SamplesPanes;
    // Narrower than two rows: two rows about the middle.
    panes->ZoomTo(10.25, 10.35);
    Drawn(plot);
    QCOMPARE(panes->XLow(), 9.3);
    QCOMPARE(panes->XHigh(), 11.3);
    QCOMPARE(Labels(panes->X), (QStringList{"10", "11"}));
    VERIFY_ROUND_TICKS(panes->UpperY, false);
    VERIFY_ROUND_TICKS(panes->LowerY, false);
}

void PlotWindowTest::reset_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("right click, upper pane") << "right click upper";
    QTest::newRow("right click, lower pane") << "right click lower";
    QTest::newRow("Esc") << "Esc";
}

void PlotWindowTest::reset() {
    QFETCH(QString, how);
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    PlotPanes* panes = plot->SamplesPanes;
    const std::vector<RowBand> whole = plot->Samples()->Bands();
    const double valueLow = panes->UpperY->min();
    panes->Upper->zoomIn(panes->Upper->plotArea().adjusted(100, 0, -100, 0));
    Drawn(plot);
    QVERIFY(panes->Zoomed());
    QVERIFY(panes->UpperY->min() != valueLow);

    if (how == "Esc") {
        QTest::keyClick(plot, Qt::Key_Escape);
    } else {
        PlotView* view = how.endsWith("upper") ? panes->UpperView : panes->LowerView;
        QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                          view->chart()->plotArea().center().toPoint());
    }
    Drawn(plot);
    QVERIFY(!panes->Zoomed());
    QCOMPARE(panes->XLow(), 1.0);
    QCOMPARE(panes->XHigh(), double(kSamples));
    QCOMPARE(panes->UpperY->min(), valueLow);
    COMPARE_BANDS(plot->Samples()->Bands(), whole);
    QVERIFY(mainForm->isVisible());  // Esc there is not Esc here
}

void PlotWindowTest::resizeRedrawsForWiderPlot() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    PlotPanes* panes = plot->SamplesPanes;
    const int before = panes->DrawnColumns();
    plot->resize(plot->width() + 300, plot->height());
    QTRY_VERIFY(panes->DrawnColumns() > before + 250);
    Drawn(plot);
    COMPARE_BANDS(plot->Samples()->Bands(), Expected(*plot, mainForm->Samples().codes));
    plot->resize(plot->width() - 300, plot->height());
    Drawn(plot);
}

void PlotWindowTest::saturatedRowsMarkedOutsideTheErrorBand() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const QString path =
        WriteSamples(QStringLiteral("saturated.dat"), "0.5 1.5 -2 0.25 0.0000457763671875\n");
    QVERIFY(!path.isEmpty());
    mainForm->LoadSampleFile(path);
    Drawn(plot);
    const PlotPanes* panes = plot->SamplesPanes;
    const SampleCurves* curves = plot->Samples();
    // Rows 2 and 3 are marked along the error pane's top, and their errors
    // (-16385 and +32769 LSB) are not in its band: it fits the others' and
    // the guides.
    const double top = panes->LowerY->max() - (panes->LowerY->max() - panes->LowerY->min()) * 0.04;
    QCOMPARE(curves->SaturatedMarks->points(), (QList<QPointF>{{2, top}, {3, top}}));
    for (const int at : {2, 3, 4, 5}) {
        QCOMPARE(curves->ErrorBand->upperSeries()->at(at).y(), 0.0);
        QCOMPARE(curves->ErrorBand->lowerSeries()->at(at).y(), 0.0);
    }
    // 1.5 LSB rounds to 2 LSB: an error of +0.5, a guide's bound.
    QCOMPARE(curves->ErrorBand->upperSeries()->at(8).y(), 0.5);
    QCOMPARE(curves->ErrorBand->lowerSeries()->at(8).y(), 0.0);
    QCOMPARE(panes->LowerY->min(), -0.55);
    QCOMPARE(panes->LowerY->max(), 0.55);
    // The values pane shows the saturated samples themselves.
    QCOMPARE(panes->UpperY->min(), -2 - 3.5 * 0.05);
    QCOMPARE(panes->UpperY->max(), 1.5 + 3.5 * 0.05);
}

void PlotWindowTest::followsNewLoad() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    PlotPanes* panes = plot->SamplesPanes;
    panes->ZoomTo(10, 20);
    Drawn(plot);
    const QString five = WriteSamples(QStringLiteral("five.dat"), "0.5 -0.25 0.125 0.5 -0.0001\n");
    QVERIFY(!five.isEmpty());
    mainForm->LoadSampleFile(five);
    Drawn(plot);
    QVERIFY(!panes->Zoomed());
    QCOMPARE(panes->XLow(), 1.0);
    QCOMPARE(panes->XHigh(), 5.0);
    QCOMPARE(plot->Samples()->SamplesLine->points(),
             (QList<QPointF>{{1, 0.5}, {2, -0.25}, {3, 0.125}, {4, 0.5}, {5, -0.0001}}));
    QCOMPARE(Labels(panes->X), (QStringList{"1", "2", "3", "4", "5"}));
    // Each pane fits its own range again: the values', and the error
    // pane the guides' (every error but -0.0001's, 0.28 LSB, is 0).
    QCOMPARE(panes->UpperY->min(), -0.25 - 0.0375);
    QCOMPARE(panes->UpperY->max(), 0.5 + 0.0375);
    QCOMPARE(panes->LowerY->min(), -0.55);
    QCOMPARE(panes->LowerY->max(), 0.55);

    // Values that no axis could span are drawn at the limit.
    const QString huge = WriteSamples(QStringLiteral("huge.dat"), "1e308 -1.7e308 0.5\n");
    QVERIFY(!huge.isEmpty());
    mainForm->LoadSampleFile(huge);
    Drawn(plot);
    QCOMPARE(plot->Samples()->SamplesLine->at(0), QPointF(1, 1e300));
    QVERIFY(std::isfinite(panes->UpperY->max() - panes->UpperY->min()));
    QVERIFY(panes->UpperY->max() >= 1e300 && panes->UpperY->min() <= -1e300);
    VERIFY_ROUND_TICKS(panes->UpperY, false);
    panes->UpperView->viewport()->repaint();

    mainForm->LoadSampleFile(samplesPath_);
    Drawn(plot);
    QCOMPARE(panes->XHigh(), double(kSamples));
}

void PlotWindowTest::emptyTableShowsNoData() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const QString empty = WriteSamples(QStringLiteral("empty.dat"), " \n");
    QVERIFY(!empty.isEmpty());
    mainForm->LoadSampleFile(empty);
    QCOMPARE(mainForm->Samples().count(), std::size_t{0});
    for (const int tab : {0, 1}) {
        plot->Tabs->setCurrentIndex(tab);
        Drawn(plot);
        PlotPanes* panes = plot->CurrentPanes();
        QVERIFY(panes->NoData->isVisible());
        QCOMPARE(panes->NoData->text(), QStringLiteral("Нет данных"));
        // In the middle of the upper plot area.
        const QPointF middle = panes->NoData->mapToParent(panes->NoData->boundingRect().center());
        QVERIFY((middle - panes->Upper->plotArea().center()).manhattanLength() < 1);
        for (const QAbstractSeries* series : panes->Upper->series() + panes->Lower->series()) {
            const auto* line = qobject_cast<const QXYSeries*>(series);
            const auto* area = qobject_cast<const QAreaSeries*>(series);
            if (line != nullptr) QCOMPARE(line->count(), 0);
            if (area != nullptr) QCOMPARE(area->upperSeries()->count(), 0);
        }
        QVERIFY(Labels(panes->X).isEmpty());
    }
    mainForm->LoadSampleFile(samplesPath_);
    Drawn(plot);
    QVERIFY(!plot->ResponsePanes->NoData->isVisible());
    plot->Tabs->setCurrentIndex(0);
    Drawn(plot);
    QVERIFY(!plot->SamplesPanes->NoData->isVisible());
}

void PlotWindowTest::legendClickHidesAndShows_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("upper");
    QTest::newRow("samples") << 0 << "Отсчёты" << true;
    QTest::newRow("quantized") << 0 << "Квантованные" << true;
    QTest::newRow("error") << 0 << "Ошибка" << false;
    QTest::newRow("saturation") << 0 << "Насыщение" << false;
    QTest::newRow("response of the samples") << 1 << "Отсчёты" << true;
    QTest::newRow("difference") << 1 << "Разность" << false;
}

void PlotWindowTest::legendClickHidesAndShows() {
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(bool, upper);
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    plot->Tabs->setCurrentIndex(tab);
    Drawn(plot);
    PlotPanes* panes = plot->CurrentPanes();
    PlotView* view = upper ? panes->UpperView : panes->LowerView;
    QAbstractSeries* named = nullptr;
    for (QAbstractSeries* series : view->chart()->series()) {
        if (series->name() == name && panes->Shown(series)) named = series;
    }
    QVERIFY(named != nullptr);
    // What the entry hides with it: in the samples tab, the line or band of
    // the same values.
    QList<QAbstractSeries*> together{named};
    if (named == plot->Samples()->SamplesBand) together << plot->Samples()->SamplesLine;
    if (named == plot->Samples()->QuantizedSteps) together << plot->Samples()->QuantizedBand;
    const QList<QAbstractSeries*> others = [&] {
        QList<QAbstractSeries*> rest;
        for (QAbstractSeries* series : view->chart()->series()) {
            if (!together.contains(series)) rest << series;
        }
        return rest;
    }();

    for (const bool shown : {false, true}) {
        const std::optional<QPoint> at = LegendEntryAt(view, name);
        QVERIFY(at.has_value());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *at);
        QCOMPARE(panes->Shown(named), shown);
        for (const QAbstractSeries* series : together) QCOMPARE(series->isVisible(), shown);
        for (const QAbstractSeries* series : others) QVERIFY(series->isVisible());
        // The entry stays to be clicked again; a redraw keeps what it chose.
        Drawn(plot);
        panes->ZoomTo(panes->XLow(), (panes->XLow() + panes->XHigh()) / 2);
        Drawn(plot);
        QCOMPARE(named->isVisible(), shown);
    }
}

void PlotWindowTest::plotAreasStandAboveEachOther() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    for (const int tab : {0, 1}) {
        plot->Tabs->setCurrentIndex(tab);
        PlotPanes* panes = plot->CurrentPanes();
        const auto aligned = [panes] {
            const QRectF upper = panes->Upper->plotArea();
            const QRectF lower = panes->Lower->plotArea();
            return std::abs(upper.left() - lower.left()) <= 0.5 &&
                   std::abs(upper.right() - lower.right()) <= 0.5;
        };
        Drawn(plot);
        QVERIFY(aligned());
        // Labels of other widths after a zoom into a few rows (or a narrow
        // band of frequencies) and a load of values far from 1.
        panes->ZoomTo(panes->XLow(), panes->XLow() + (tab == 0 ? 5 : 0.001));
        Drawn(plot);
        QVERIFY(aligned());
    }
    const QString path = WriteSamples(QStringLiteral("wide.dat"), "123456.789 -0.5 3e-7\n");
    QVERIFY(!path.isEmpty());
    mainForm->LoadSampleFile(path);
    plot->Tabs->setCurrentIndex(0);
    Drawn(plot);
    const QRectF upper = plot->SamplesPanes->Upper->plotArea();
    const QRectF lower = plot->SamplesPanes->Lower->plotArea();
    QVERIFY(std::abs(upper.left() - lower.left()) <= 0.5);
}

void PlotWindowTest::responseTab() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    // A FIR lowpass of 21 taps, as examples/lowpass-fir.dat.
    QByteArray taps;
    for (int n = -10; n <= 10; ++n) {
        const double x = n * 0.4;
        const double sinc = n == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        taps += QByteArray::number(0.4 * sinc * (0.54 + 0.46 * std::cos(M_PI * n / 10)), 'f', 15);
        taps += '\n';
    }
    const QString path = WriteSamples(QStringLiteral("fir.dat"), taps);
    QVERIFY(!path.isEmpty());
    mainForm->LoadSampleFile(path);
    plot->Tabs->setCurrentIndex(1);
    Drawn(plot);
    PlotPanes* panes = plot->ResponsePanes;
    ResponseCurves* response = plot->Response();
    QCOMPARE(panes->XLow(), 0.0);
    QCOMPARE(panes->XHigh(), 0.5);
    QVERIFY(!panes->NoData->isVisible());

    // The responses of the values and of their words' values, by the core.
    const veltral::ConversionTable& table = mainForm->Samples();
    std::vector<double> quantized;
    for (const std::uint16_t code : table.codes) quantized.push_back(WordValue(code));
    const veltral::ResponseComparison expected =
        veltral::CompareResponses(table.values, quantized, ResponseCurves::kPoints);
    const veltral::ResponseComparison& shown = response->Comparison();
    QCOMPARE(shown.frequencies, expected.frequencies);
    QCOMPARE(shown.valuesDb, expected.valuesDb);
    QCOMPARE(shown.quantizedDb, expected.quantizedDb);
    // Drawn at the points, reduced to the pixel columns (more points than
    // columns): the first and last are at 0 and 0.5, each drawn point one of
    // the response's.
    const QList<QPointF> line = response->ValuesLine->points();
    QVERIFY(line.size() <= 2 * panes->DrawnColumns() && line.size() >= panes->DrawnColumns());
    QCOMPARE(line.front().x(), 0.0);
    QCOMPARE(line.back().x(), 0.5);
    double top = -kInf;
    for (const std::vector<double>* db : {&expected.valuesDb, &expected.quantizedDb}) {
        for (const double level : *db) {
            if (std::isfinite(level)) top = std::max(top, level);
        }
    }
    for (const QPointF& point : line) {
        const auto k = std::size_t(std::lround(point.x() * 2 * ResponseCurves::kPoints));
        QCOMPARE(point.x(), expected.frequencies[k]);
        QCOMPARE(point.y(), std::max(expected.valuesDb[k], top - ResponseCurves::kDepthDb));
    }
    // Passband at 0 dB, and every level drawn lies in the pane.
    QVERIFY(std::abs(line.front().y()) < 0.5);
    for (const QLineSeries* series : {response->ValuesLine, response->QuantizedLine}) {
        for (const QPointF& point : series->points()) {
            QVERIFY(panes->UpperY->min() < point.y() && point.y() < panes->UpperY->max());
        }
    }
    for (const QPointF& point : response->DifferenceLine->points()) {
        QVERIFY(panes->LowerY->min() < point.y() && point.y() < panes->LowerY->max());
    }
    VERIFY_ROUND_TICKS(panes->X, false);
    VERIFY_ROUND_TICKS(panes->UpperY, false);

    // A zoom into the passband draws every point there.
    panes->ZoomTo(0.0, 0.05);
    Drawn(plot);
    QCOMPARE(response->QuantizedLine->count(), 411);  // k = 0..410
    QCOMPARE(response->QuantizedLine->at(5).y(), expected.quantizedDb[5]);
    QCOMPARE(response->DifferenceLine->at(5).y(), expected.differenceDb[5]);
}

void PlotWindowTest::responseFollowsModeSwitch() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    plot->Tabs->setCurrentIndex(1);
    Drawn(plot);
    const std::vector<double> rounded = plot->Response()->Comparison().quantizedDb;
    const std::vector<double> values = plot->Response()->Comparison().valuesDb;
    mainForm->Ogran->Button(1)->click();
    Drawn(plot);
    QCOMPARE(plot->ResponsePanes->Upper->title(), QStringLiteral("Усечение"));
    QVERIFY(plot->Response()->Comparison().quantizedDb != rounded);
    QCOMPARE(plot->Response()->Comparison().valuesDb, values);
    // The tab not shown is drawn when shown.
    plot->Tabs->setCurrentIndex(0);
    Drawn(plot);
    COMPARE_BANDS(plot->Samples()->Bands(),
                  Expected(*plot, Codes(values_, veltral::LimitMode::Trunc)));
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
