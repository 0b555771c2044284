// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the plot window opens, by its frame as the window system draws it
// (faked here, as on X11 known once a window is framed): beside the main
// window, and whole on the screen at any scale factor. ctest runs it on two
// wide screens, on the platform's own small one, and on that one at
// QT_SCALE_FACTOR=2 (400 x 300 pixels of the program's own).
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <memory>

#include "main/Main.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenFit.h"
#include "platform/WindowFrame.h"
#include "plot/Plot.h"

namespace {

const QMargins kFrame(4, 24, 4, 4);

QRect AvailableAt(QPoint point) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(point)) return screen->availableGeometry();
    }
    return QGuiApplication::primaryScreen()->availableGeometry();
}

}  // namespace

class PlotPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void besidePosition_data();
    void besidePosition();
    void fittingSize();
    void opensWholeOnTheScreen();
    void opensBesideMainWindow_data();
    void opensBesideMainWindow();
    void keepsItsPlaceWhenShownAgain();

  private:
    TformPlot* OpenPlot();
    std::unique_ptr<TApplication> application_;
};

void PlotPlacementTest::init() {
    MessageBoxes::setHandler([](const MessageRequest& request) {
        QFAIL(qPrintable(QStringLiteral("unexpected box: ") + request.text));
    });
    WindowFrames::setMarginsSource(
        [](const QWidget& window) { return window.isVisible() ? kFrame : QMargins(); });
    application_ = std::make_unique<TApplication>();
    application_->CreateForm(mainForm);
    mainForm->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainForm));
}

void PlotPlacementTest::cleanup() {
    application_.reset();
    mainForm = nullptr;
    WindowFrames::setMarginsSource({});
    MessageBoxes::setHandler({});
}

TformPlot* PlotPlacementTest::OpenPlot() {
    mainForm->ShowPlot();
    TformPlot* plot = mainForm->Plot();
    if (plot == nullptr || !QTest::qWaitForWindowExposed(plot)) return nullptr;
    QApplication::processEvents();
    return plot;
}

void PlotPlacementTest::besidePosition_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("other");
    QTest::addColumn<QPoint>("corner");
    const QList<QRect> screens{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    QTest::newRow("right of it") << QRect(0, 0, 728, 468) << QRect(400, 300, 424, 332)
                                 << QPoint(824, 300);
    QTest::newRow("no room right: left of it")
        << QRect(0, 0, 728, 468) << QRect(1300, 300, 424, 332) << QPoint(572, 300);
    QTest::newRow("room on neither side: the nearest fit to the right")
        << QRect(0, 0, 1200, 468) << QRect(700, 300, 424, 332) << QPoint(720, 300);
    QTest::newRow("low on the screen: moved up to fit")
        << QRect(0, 0, 728, 468) << QRect(400, 800, 424, 332) << QPoint(824, 572);
    QTest::newRow("on the second screen")
        << QRect(0, 0, 728, 468) << QRect(2000, 100, 424, 332) << QPoint(2424, 100);
}

void PlotPlacementTest::besidePosition() {
    QFETCH(QRect, frame);
    QFETCH(QRect, other);
    QFETCH(QPoint, corner);
    const QList<QRect> screens{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    QCOMPARE(BesidePosition(frame, other, screens), corner);
}

void PlotPlacementTest::fittingSize() {
    const QRect area(0, 0, 400, 300);
    QCOMPARE(FittingSize(QSize(720, 440), kFrame, area), QSize(392, 272));
    QCOMPARE(FittingSize(QSize(300, 200), kFrame, area), QSize(300, 200));
    QCOMPARE(FittingSize(QSize(720, 440), kFrame, QRect(0, 0, 5, 5)), QSize(1, 1));
}

// On every screen the tests run on.
void PlotPlacementTest::opensWholeOnTheScreen() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const QRect frame = plot->geometry().marginsAdded(kFrame);
    const QRect available = AvailableAt(frame.center());
    QVERIFY2(available.contains(frame),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(available.x())
                            .arg(available.y())
                            .arg(available.width())
                            .arg(available.height())));
    // As large as fits, up to its own size.
    QCOMPARE(plot->size(), FittingSize(TformPlot::kSize, kFrame, available));
}

// On two wide screens, the main window where the user put it: the plot's
// frame meets its frame on one side, tops level.
void PlotPlacementTest::opensBesideMainWindow_data() {
    QTest::addColumn<QPoint>("main");  // the main window's frame's corner
    QTest::addColumn<bool>("right");
    QTest::newRow("room on the right") << QPoint(400, 300) << true;
    QTest::newRow("room on the left only") << QPoint(1300, 300) << false;
    QTest::newRow("on the second screen") << QPoint(2000, 300) << true;
}

void PlotPlacementTest::opensBesideMainWindow() {
    QFETCH(QPoint, main);
    QFETCH(bool, right);
    if (QGuiApplication::screens().size() < 2) QSKIP("for two screens");
    WindowFrames::MoveTo(*mainForm, main);
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    const QRect mainFrame = WindowFrames::Geometry(*mainForm);
    QCOMPARE(mainFrame.topLeft(), main);
    const QRect frame = plot->geometry().marginsAdded(kFrame);
    QCOMPARE(frame.top(), mainFrame.top());
    if (right) {
        QCOMPARE(frame.left(), mainFrame.right() + 1);
    } else {
        QCOMPARE(frame.right() + 1, mainFrame.left());
    }
    QCOMPARE(plot->size(), TformPlot::kSize);
    QVERIFY(AvailableAt(mainFrame.center()).contains(frame));
}

void PlotPlacementTest::keepsItsPlaceWhenShownAgain() {
    TformPlot* plot = OpenPlot();
    QVERIFY(plot != nullptr);
    // Moved by the user to the middle of the screen, where it fits.
    const QRect frame = plot->geometry().marginsAdded(kFrame);
    const QRect available = AvailableAt(frame.center());
    const QPoint middle = available.topLeft() + QPoint((available.width() - frame.width()) / 2,
                                                       (available.height() - frame.height()) / 2);
    WindowFrames::MoveTo(*plot, middle);
    const QPoint moved = plot->pos();
    plot->Close();
    QVERIFY(!plot->isVisible());
    QVERIFY(OpenPlot() == plot);
    QCOMPARE(plot->pos(), moved);
    QVERIFY(available.contains(plot->geometry().marginsAdded(kFrame)));
}

QTEST_MAIN(PlotPlacementTest)
#include "plot_placement_test.moc"
