// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the main window on a large sample file, offscreen: the load through
// the "..." button (the open dialog answered by its test hook), one switch of
// the limiting mode, and scrolling the grid to its last row with a repaint;
// then the plot window: opening it (Ctrl+G) until it is drawn, zooming into
// the middle half with a rubber band, zooming further into a thousandth, a
// switch of the limiting mode with the plot open, the reset to the whole
// table (Esc), and its tab "АЧХ" shown. Prints the times and the peak
// resident memory.
// Usage: veltral-bench-window empty | veltral-bench-window SAMPLE-FILE
#include <sys/resource.h>

#include <QApplication>
#include <QChart>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "grid/SampleGrid.h"
#include "main/Main.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/MessageBoxes.h"
#include "platform/RadioGroup.h"
#include "plot/Plot.h"
#include "plot/PlotPanes.h"
#include "plot/PlotView.h"
#include "plot/SampleCurves.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: veltral-bench-window empty | veltral-bench-window SAMPLE-FILE\n");
        return 2;
    }
    bool failed = false;
    MessageBoxes::setHandler([&failed](const MessageRequest& request) {
        std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
        failed = true;
    });
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    FileDialogs::setResponder([&fileName](const FileDialogRequest&) { return fileName; });

    TApplication application;
    application.Initialize();
    application.CreateForm(mainForm);
    mainForm->Show();
    if (!QTest::qWaitForWindowExposed(mainForm)) std::fprintf(stderr, "window not exposed\n");
    QApplication::processEvents();
    if (std::strcmp(argv[1], "empty") == 0) {
        std::printf("empty window: peak %ld KiB\n", PeakKilobytes());
        return 0;
    }

    auto start = Clock::now();
    mainForm->SpeedButton1->click();
    QApplication::processEvents();
    const double load = SecondsSince(start);
    const std::size_t count = mainForm->Samples().count();

    start = Clock::now();
    mainForm->Ogran->Button(1)->click();
    QApplication::processEvents();
    const double modeSwitch = SecondsSince(start);

    start = Clock::now();
    mainForm->Table->scrollToBottom();
    mainForm->Table->viewport()->repaint();
    const double scroll = SecondsSince(start);
    const QString lastNumber =
        mainForm->Table->model()
            ->headerData(mainForm->Table->rowAt(mainForm->Table->viewport()->height() - 1),
                         Qt::Vertical)
            .toString();

    std::printf(
        "samples %zu\nload %.3f s\nmode switch %.3f s\nscroll to last row + repaint %.4f s "
        "(row %s at the bottom)\npeak before the plot %ld KiB\n",
        count, load, modeSwitch, scroll, qPrintable(lastNumber), PeakKilobytes());

    // The plot window, each step timed until the curves are drawn on the screen.
    start = Clock::now();
    QTest::keyClick(mainForm->Table, Qt::Key_G, Qt::ControlModifier);
    TformPlot* plot = mainForm->Plot();
    if (plot == nullptr || !QTest::qWaitForWindowExposed(plot)) {
        std::fprintf(stderr, "no plot window\n");
        return 1;
    }
    PlotPanes* panes = plot->SamplesPanes;
    const auto drawn = [plot, panes] {
        auto t = Clock::now();
        QApplication::processEvents();
        std::fprintf(stderr, "events %.1f\n", SecondsSince(t) * 1000);
        t = Clock::now();
        plot->RedrawIfDue();
        std::fprintf(stderr, "redraw %.1f\n", SecondsSince(t) * 1000);
        t = Clock::now();
        panes->UpperView->viewport()->repaint();
        panes->LowerView->viewport()->repaint();
        std::fprintf(stderr, "paint %.1f\n", SecondsSince(t) * 1000);
    };
    drawn();
    const double plotOpen = SecondsSince(start);
    const int openColumns = panes->DrawnColumns();
    const std::size_t openBands = plot->Samples()->Bands().size();

    const QRectF area = panes->Upper->plotArea();
    start = Clock::now();
    panes->Upper->zoomIn(area.adjusted(area.width() / 4, 0, -area.width() / 4, 0));
    drawn();
    const double zoomHalf = SecondsSince(start);

    start = Clock::now();
    const double middle = (panes->XLow() + panes->XHigh()) / 2;
    panes->ZoomTo(middle - static_cast<double>(count) / 2000,
                  middle + static_cast<double>(count) / 2000);
    drawn();
    const double zoomDeep = SecondsSince(start);

    start = Clock::now();
    mainForm->Ogran->Button(0)->click();
    drawn();
    const double plotModeSwitch = SecondsSince(start);

    start = Clock::now();
    QTest::keyClick(panes->UpperView, Qt::Key_Escape);
    drawn();
    const double reset = SecondsSince(start);

    // The tab "АЧХ": the response of ten million taps, worked out when it
    // is first shown.
    start = Clock::now();
    plot->Tabs->setCurrentIndex(1);
    QApplication::processEvents();
    plot->RedrawIfDue();
    plot->ResponsePanes->UpperView->viewport()->repaint();
    plot->ResponsePanes->LowerView->viewport()->repaint();
    const double response = SecondsSince(start);

    std::printf(
        "plot open (Ctrl+G) until drawn %.4f s (%zu bands for %d pixel columns)\n"
        "plot zoom into the middle half %.4f s\nplot zoom into a thousandth %.4f s\n"
        "mode switch with the plot open %.4f s\nplot reset (Esc) %.4f s\n"
        "plot tab АЧХ shown until drawn %.4f s\npeak %ld KiB\n",
        plotOpen, openBands, openColumns, zoomHalf, zoomDeep, plotModeSwitch, reset, response,
        PeakKilobytes());
    return failed || count == 0 ? 1 : 0;
}
