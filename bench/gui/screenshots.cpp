// Saves pictures of the main window: at start, with a sample file loaded,
// and scrolled with a range selected. Usage: veltral-screenshots OUTDIR SAMPLES
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTest>
#include <cstdio>

#include "Main.h"
#include "platform/Application.h"

namespace {

bool Save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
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
    application.DestroyForms();
    return ok ? 0 : 1;
}
