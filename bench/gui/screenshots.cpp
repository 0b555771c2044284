// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves pictures of the windows: the main window at start, with a sample
// file loaded, scrolled with a range selected, and with the grid's context
// menu open; the plot window of the samples, whole and zoomed; both tabs of
// the plot on a million samples of a decaying sine and on a FIR filter's
// coefficients.
// Usage: veltral-screenshots OUTDIR SAMPLE-FILE FIR-FILE
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "grid/SampleGrid.h"
#include "main/Main.h"
#include "platform/Application.h"
#include "platform/RadioGroup.h"
#include "plot/Plot.h"
#include "plot/PlotPanes.h"

namespace {

bool Report(bool saved, const QString& path) {
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

bool Save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    return Report(window->grab().save(path), path);
}

// The main window with its context menu drawn over it where it popped up,
// on a picture large enough for both.
bool SaveWithMenu(QWidget* window, QMenu* menu, const QString& path) {
    QApplication::processEvents();
    const QRect windowArea(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect menuArea(menu->pos(), menu->size());
    const QRect area = windowArea.united(menuArea);
    QPixmap picture(area.size());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(windowArea.topLeft() - area.topLeft(), window->grab());
    painter.drawPixmap(menuArea.topLeft() - area.topLeft(), menu->grab());
    painter.end();
    return Report(picture.save(path), path);
}

// The plot window with its tab `tab` shown, once drawn.
bool SavePlot(TformPlot* plot, int tab, const QString& path) {
    plot->Tabs->setCurrentIndex(tab);
    QTest::qWait(50);
    plot->RedrawIfDue();
    return Save(plot, path);
}

// A million samples of a sine that decays from 0.95 to nothing, 40 periods.
bool WriteDecayingSine(const QString& path) {
    constexpr int kCount = 1000000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray text;
    text.reserve(kCount * 11);
    for (int i = 0; i < kCount; ++i) {
        const double t = static_cast<double>(i) / kCount;
        text += QByteArray::number(0.95 * std::exp(-4 * t) * std::sin(80 * M_PI * t), 'f', 7);
        text += '\n';
    }
    return file.write(text) == text.size() && file.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: veltral-screenshots OUTDIR SAMPLE-FILE FIR-FILE\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    TApplication application;
    application.Initialize();
    application.CreateForm(mainForm);
    mainForm->Show();
    if (!QTest::qWaitForWindowExposed(mainForm)) std::fprintf(stderr, "window not exposed\n");
    bool ok = Save(mainForm, out.filePath(QStringLiteral("start.png")));

    mainForm->LoadSampleFile(QString::fromLocal8Bit(argv[2]));
    ok = Save(mainForm, out.filePath(QStringLiteral("loaded.png"))) && ok;

    mainForm->Ogran->Button(1)->click();
    mainForm->Table->setFocus();
    mainForm->Table->scrollToBottom();
    const QModelIndex last =
        mainForm->Table->model()->index(mainForm->Table->model()->rowCount() - 1, 2);
    mainForm->Table->selectionModel()->select(
        QItemSelection(mainForm->Table->model()->index(last.row() - 2, 1), last),
        QItemSelectionModel::ClearAndSelect);
    mainForm->Table->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    ok = Save(mainForm, out.filePath(QStringLiteral("truncated-bottom.png"))) && ok;

    const QRect cell = mainForm->Table->visualRect(last.siblingAtRow(last.row() - 1));
    mainForm->TableContextPopup(cell.center());
    if (!QTest::qWaitForWindowExposed(mainForm->TablePopup)) std::fprintf(stderr, "no menu\n");
    ok = SaveWithMenu(mainForm, mainForm->TablePopup, out.filePath(QStringLiteral("menu.png"))) &&
         ok;
    mainForm->TablePopup->close();

    // The plot of the same samples, whole and zoomed, then both tabs on a
    // million samples of a decaying sine and on the FIR example.
    mainForm->ShowPlot();
    TformPlot* plot = mainForm->Plot();
    if (!QTest::qWaitForWindowExposed(plot)) std::fprintf(stderr, "plot not exposed\n");
    ok = SavePlot(plot, 0, out.filePath(QStringLiteral("plot.png"))) && ok;
    const double rows = static_cast<double>(mainForm->Samples().count());
    plot->SamplesPanes->ZoomTo(rows * 0.2, rows * 0.5);
    ok = SavePlot(plot, 0, out.filePath(QStringLiteral("plot-zoomed.png"))) && ok;

    const QTemporaryDir folder;
    const QString sine = folder.filePath(QStringLiteral("decaying-sine.dat"));
    if (!WriteDecayingSine(sine)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(sine));
        return 1;
    }
    mainForm->LoadSampleFile(sine);
    ok = SavePlot(plot, 0, out.filePath(QStringLiteral("plot-sine-samples.png"))) && ok;
    ok = SavePlot(plot, 1, out.filePath(QStringLiteral("plot-sine-response.png"))) && ok;
    mainForm->LoadSampleFile(QString::fromLocal8Bit(argv[3]));
    ok = SavePlot(plot, 0, out.filePath(QStringLiteral("plot-fir-samples.png"))) && ok;
    ok = SavePlot(plot, 1, out.filePath(QStringLiteral("plot-fir-response.png"))) && ok;
    application.DestroyForms();
    return ok ? 0 : 1;
}
