// Times the main window on a large sample file, offscreen: the load through
// the "..." button (the open dialog answered by its test hook), one switch of
// the limiting mode, and scrolling the grid to its last row with a repaint.
// Prints the times and the peak resident memory.
// Usage: veltral-bench-window empty | veltral-bench-window SAMPLE-FILE
#include <sys/resource.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Main.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/MessageBoxes.h"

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
        "(row %s at the bottom)\npeak %ld KiB\n",
        count, load, modeSwitch, scroll, qPrintable(lastNumber), PeakKilobytes());
    return failed || count == 0 ? 1 : 0;
}
