// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves pictures of the windows: the main window at start, with a sample
// file loaded, scrolled with a range selected, and with the grid's context
// menu open; the plot window of the samples, whole and zoomed.
// Usage: veltral-screenshots OUTDIR SAMPLES
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <cstdio>

#include "grid/SampleGrid.h"
#include "main/Main.h"
#include "platform/Application.h"
#include "platform/RadioGroup.h"
#include "plot/Plot.h"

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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: veltral-screenshots OUTDIR SAMPLE-FILE\n");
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

    mainForm->ShowPlot();
    TformPlot* plot = mainForm->Plot();
    if (!QTest::qWaitForWindowExposed(plot)) std::fprintf(stderr, "plot not exposed\n");
    QTest::qWait(50);
    ok = Save(plot, out.filePath(QStringLiteral("plot.png"))) && ok;
    const double rows = static_cast<double>(mainForm->Samples().count());
    plot->ZoomTo(rows * 0.2, rows * 0.3);
    QTest::qWait(50);
    ok = Save(plot, out.filePath(QStringLiteral("plot-zoomed.png"))) && ok;
    application.DestroyForms();
    return ok ? 0 : 1;
}
