// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window on the offscreen platform: file and message dialogs are
// answered through their test hooks, so nothing modal ever waits.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "files/file_error.h"
#include "grid/SampleGrid.h"
#include "main/FileErrorText.h"
#include "main/LoadProgress.h"
#include "main/Main.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/Guard.h"
#include "platform/MessageBoxes.h"
#include "platform/RadioGroup.h"
#include "platform/WindowFrame.h"
#include "plot/Plot.h"
#include "words/decimal_separator.h"

Q_DECLARE_METATYPE(MessageIcon)

namespace {

const QString kDataFilter = QStringLiteral("Файлы данных (*.dat)|*.dat|Все файлы|*.*");
const QByteArray kThreeSamples = "0.5\r\n-0.25\r\n0.125\r\n";

QByteArray Values(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) text += QByteArray::number(i) + "e-3\n";
    return text;
}

// What the window shows and holds, for "left exactly as it was".
struct WindowState {
    QString fileName;
    bool saveEnabled[3];
    QWidget* focus;
    int rowCount;
    int decWidth;
    QStringList cells;
    std::vector<double> values;
    std::vector<int> codes;
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void startGeometry_data();
    void startGeometry();
    void runCentresMainWindowAndDestroysFormsNewestFirst();
    void runCentresMainWindowByFrameKnownOnlyWhenShown();

    void load_data();
    void load();
    void reloadOfShorterFile();
    void longLoadShowsItsProgressAndTakesNoEvents();
    void modeSwitchRewritesCodesOnly();
    void gridRowsAreEighteenPixelsAndGridLine();
    void lastRowScrollsFullyIntoView_data();
    void lastRowScrollsFullyIntoView();
    void typedTextDoesNotSearchGrid();
    void copySelection_data();
    void copySelection();
    void copyWithNothingLoadedLeavesClipboard();
    void copyOfTooManyRowsRefused();
    void contextMenu();
    void dropLoadsFile_data();
    void dropLoadsFile();
    void dropOfUnloadableFile_data();
    void dropOfUnloadableFile();
    void dropRefused_data();
    void dropRefused();
    void plotOpensAndClosesWithWindow();
    void modeSwitchBeforeLoadChangesNothing();
    void cancelledOpenLeavesWindowUntouched();
    void ctrlOOpensFileDialog_data();
    void ctrlOOpensFileDialog();
    void dialogLoadRepaintsWindowFirst();
    void openedName_data();
    void openedName();
    void typedNameWithoutExtension_data();
    void typedNameWithoutExtension();
    void dialogsLeaveCurrentDirectoryInChosenFolder();
    void failedLoadLeavesWindowAsItWas_data();
    void failedLoadLeavesWindowAsItWas();

    void save_data();
    void save();
    void cancelledSaveWritesNothing();
    void failedSave_data();
    void failedSave();

    void fileErrorTexts_data();
    void fileErrorTexts();

    void escape_data();
    void escape();
    void tabOrder_data();
    void tabOrder();
    void decimalSeparatorIsForcedAndPutBack_data();
    void decimalSeparatorIsForcedAndPutBack();

    void errorBoxFullStop_data();
    void errorBoxFullStop();
    void guardShowsEscapingExceptions();
    void errorBoxShowsTokenTextAsItIs();
    void title_data();
    void title();

  private:
    void StartWindow();
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& path) const;
    // Presses "..." with the open dialog answering `answer` (nullopt: Cancel).
    void Load(const std::optional<QString>& answer);
    // Presses a save button with the save dialog answering `answer`; an
    // empty answer accepts the proposed name.
    void Save(QPushButton* button, const std::optional<QString>& answer);
    // Text of grid cell (column, row) as the grid shows it; row 0 is the
    // header row and column 0 the row numbers.
    QString Cell(int column, int row) const;
    // Drags `data` onto `target` and drops it there; true when both the
    // entry and the drop were accepted.
    bool Drop(QWidget* target, const QMimeData& data);
    WindowState Capture() const;
    void CompareState(const WindowState& actual, const WindowState& expected);

    QString startDir_;
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::vector<MessageRequest> boxes_;
    std::vector<FileDialogRequest> dialogs_;
    std::deque<std::optional<QString>> answers_;
    bool waitCursorDuringBox_ = false;
};

void MainWindowTest::initTestCase() { startDir_ = QDir::currentPath(); }

void MainWindowTest::init() {
    veltral::SetDecimalSeparator('.');
    boxes_.clear();
    dialogs_.clear();
    answers_.clear();
    waitCursorDuringBox_ = false;
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    MessageBoxes::setHandler([this](const MessageRequest& request) {
        boxes_.push_back(request);
        if (QApplication::overrideCursor() != nullptr) waitCursorDuringBox_ = true;
    });
    FileDialogs::setResponder([this](const FileDialogRequest& request) {
        dialogs_.push_back(request);
        std::optional<QString> answer;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        if (answer && answer->isEmpty()) answer = request.fileName;
        return answer;
    });
    StartWindow();
}

void MainWindowTest::StartWindow() {
    application_ = std::make_unique<TApplication>();
    application_->CreateForm(mainForm);
    QVERIFY(mainForm != nullptr);
    mainForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(mainForm));
}

void MainWindowTest::cleanup() {
    application_.reset();
    mainForm = nullptr;
    MessageBoxes::setHandler({});
    FileDialogs::setResponder({});
    WindowFrames::setMarginsSource({});
    // The dialogs move the current directory; the folder is about to go.
    QVERIFY(QDir::setCurrent(startDir_));
    folder_.reset();
    veltral::SetDecimalSeparator('.');
}

QString MainWindowTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = folder_->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

QByteArray MainWindowTest::ReadFile(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void MainWindowTest::Load(const std::optional<QString>& answer) {
    answers_.push_back(answer);
    QTest::mouseClick(mainForm->SpeedButton1, Qt::LeftButton);
}

void MainWindowTest::Save(QPushButton* button, const std::optional<QString>& answer) {
    answers_.push_back(answer);
    button->click();
}

QString MainWindowTest::Cell(int column, int row) const {
    const QAbstractItemModel* model = mainForm->Table->model();
    if (row == 0)
        return column == 0 ? QString() : model->headerData(column - 1, Qt::Horizontal).toString();
    if (column == 0) return model->headerData(row - 1, Qt::Vertical).toString();
    return model->index(row - 1, column - 1).data().toString();
}

WindowState MainWindowTest::Capture() const {
    WindowState state{mainForm->txtFileName->text(),
                      {mainForm->btnSaveHEX->isEnabled(), mainForm->btnSaveBIN->isEnabled(),
                       mainForm->btnSaveTABL->isEnabled()},
                      QApplication::focusWidget(),
                      mainForm->Table->RowCount(),
                      mainForm->Table->ColWidth(1),
                      {},
                      {mainForm->Samples().values.begin(), mainForm->Samples().values.end()},
                      {mainForm->Samples().codes.begin(), mainForm->Samples().codes.end()}};
    for (int row = 0; row < state.rowCount; ++row) {
        for (int column = 0; column < 4; ++column) state.cells << Cell(column, row);
    }
    return state;
}

void MainWindowTest::CompareState(const WindowState& actual, const WindowState& expected) {
    QCOMPARE(actual.fileName, expected.fileName);
    for (int i = 0; i < 3; ++i) QCOMPARE(actual.saveEnabled[i], expected.saveEnabled[i]);
    QCOMPARE(actual.focus, expected.focus);
    QCOMPARE(actual.rowCount, expected.rowCount);
    QCOMPARE(actual.decWidth, expected.decWidth);
    QCOMPARE(actual.cells, expected.cells);
    QVERIFY(actual.values == expected.values);
    QVERIFY(actual.codes == expected.codes);
}

void MainWindowTest::startState() {
    QCOMPARE(mainForm->windowTitle(), QStringLiteral("Вельтраль 1.15"));
    QCOMPARE(mainForm->size(), QSize(416, 304));
    QCOMPARE(mainForm->minimumSize(), QSize(416, 304));
    QCOMPARE(mainForm->maximumSize(), QSize(416, 304));
    QVERIFY(mainForm->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!mainForm->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(Application->MainForm(), mainForm);

    QCOMPARE(mainForm->txtFileName->text(), QString());
    QCOMPARE(QApplication::focusWidget(), mainForm->txtFileName);
    QCOMPARE(mainForm->SpeedButton1->focusPolicy(), Qt::NoFocus);
    QVERIFY(!mainForm->btnSaveHEX->isEnabled());
    QVERIFY(!mainForm->btnSaveBIN->isEnabled());
    QVERIFY(!mainForm->btnSaveTABL->isEnabled());
    QVERIFY(mainForm->Button1->isEnabled());
    QVERIFY(mainForm->btnExit->isEnabled());

    QCOMPARE(mainForm->Ogran->title(), QStringLiteral(" Ограничение "));
    QCOMPARE(mainForm->Ogran->Items(), QStringList({"Округление", "Усечение"}));
    QCOMPARE(mainForm->Ogran->ItemIndex(), 0);

    // The header row and one empty, unnumbered data row.
    QCOMPARE(mainForm->Table->RowCount(), 2);
    const QStringList header{"", "          DEC", "   HEX", "            BIN"};
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(Cell(column, 0), header[column]);
        QCOMPARE(Cell(column, 1), QString());
    }
    const int widths[] = {20, 83, 45, 101};
    for (int column = 0; column < 4; ++column)
        QCOMPARE(mainForm->Table->ColWidth(column), widths[column]);
    // 18 pixels and the grid line, which Qt draws inside the section.
    QCOMPARE(mainForm->Table->verticalHeader()->defaultSectionSize(), 18 + 1);
    QCOMPARE(mainForm->Table->horizontalHeader()->height(), 18 + 1);
    QCOMPARE(mainForm->Table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QTest::qWait(1);  // the grid lays itself out on the event loop
    QVERIFY(!mainForm->Table->horizontalScrollBar()->isVisible());
    QVERIFY(!mainForm->Table->verticalScrollBar()->isVisible());
}

void MainWindowTest::startGeometry_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("txtFileName") << "txtFileName" << QRect(96, 16, 273, 21) << "";
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(378, 16, 21, 21) << "...";
    QTest::newRow("Table") << "Table" << QRect(16, 56, 257, 231) << "";
    QTest::newRow("Ogran") << "Ogran" << QRect(296, 53, 105, 73) << "";
    QTest::newRow("Button1") << "Button1" << QRect(296, 136, 105, 25) << "Значение";
    QTest::newRow("btnSaveHEX") << "btnSaveHEX" << QRect(296, 168, 105, 25) << "Сохранить HEX";
    QTest::newRow("btnSaveBIN") << "btnSaveBIN" << QRect(296, 200, 105, 25) << "Сохранить BIN";
    QTest::newRow("btnSaveTABL") << "btnSaveTABL" << QRect(296, 232, 105, 25) << "Сохранить табл.";
    QTest::newRow("btnExit") << "btnExit" << QRect(296, 264, 105, 25) << "Закрыть";
}

void MainWindowTest::startGeometry() {
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const auto* widget = mainForm->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), geometry);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), text);
        // The caption fits inside the button's frame.
        QVERIFY(button->fontMetrics().horizontalAdvance(text) + 8 <= geometry.width());
    }
}

void MainWindowTest::runCentresMainWindowAndDestroysFormsNewestFirst() {
    TForm* second = nullptr;
    TForm* third = nullptr;
    Application->CreateForm(second);
    Application->CreateForm(third);
    QStringList destroyed;
    QRect mainFrame;
    connect(mainForm, &TForm::OnDestroy, [&] {
        destroyed << "main";
        mainFrame = mainForm->frameGeometry();
    });
    connect(second, &TForm::OnDestroy, [&] { destroyed << "second"; });
    connect(third, &TForm::OnDestroy, [&] { destroyed << "third"; });

    // Terminated before Run: Run shows the main window, skips the loop and
    // destroys the windows.
    mainForm->hide();
    Application->Terminate();
    Application->Run();
    QCOMPARE(destroyed, QStringList({"third", "second", "main"}));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(mainFrame.topLeft(),
             QPoint(desktop.left() + std::max(0, (desktop.width() - mainFrame.width()) / 2),
                    desktop.top() + std::max(0, (desktop.height() - mainFrame.height()) / 2)));
    mainForm = nullptr;
}

// As on X11, where the window manager's frame is known only once the window
// is on the screen.
void MainWindowTest::runCentresMainWindowByFrameKnownOnlyWhenShown() {
    const QMargins frame(2, 22, 2, 2);
    WindowFrames::setMarginsSource(
        [frame](const QWidget& window) { return window.isVisible() ? frame : QMargins(); });
    mainForm->hide();
    QTRY_VERIFY(!mainForm->windowHandle()->isExposed());
    QRect shown;
    QTimer::singleShot(0, [&shown] {
        QVERIFY(QTest::qWaitForWindowExposed(mainForm));
        shown = WindowFrames::Geometry(*mainForm);
        Application->Terminate();
    });
    Application->Run();
    mainForm = nullptr;
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(shown.size(), QSize(416, 304).grownBy(frame));
    QCOMPARE(shown.topLeft(), QPoint(desktop.left() + (desktop.width() - shown.width()) / 2,
                                     desktop.top() + (desktop.height() - shown.height()) / 2));
}

void MainWindowTest::load_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("decWidth");
    QTest::addColumn<QStringList>("firstRow");  // DEC, HEX, BIN of sample 0
    QTest::addColumn<QStringList>("secondRow");

    const QStringList half{" 0.5", "0x4000", "0100000000000000"};
    const QStringList minusQuarter{"-0.25", "0xA000", "1010000000000000"};
    QTest::newRow("three values, CR LF") << kThreeSamples << 3 << 83 << half << minusQuarter;
    QTest::newRow("one line, spaces and tabs")
        << QByteArray("0.5 -0.25\t0.125") << 3 << 83 << half << minusQuarter;
    QTest::newRow("blank lines") << QByteArray("\n\n0.5\n\n-0.25\n\n0.125\n\n") << 3 << 83 << half
                                 << minusQuarter;
    QTest::newRow("11 values") << Values(11) << 11 << 83
                               << QStringList{" 0", "0x0000", "0000000000000000"}
                               << QStringList{" 0.001", "0x0021", "0000000000100001"};
    QTest::newRow("12 values") << Values(12) << 12 << 67
                               << QStringList{" 0", "0x0000", "0000000000000000"}
                               << QStringList{" 0.001", "0x0021", "0000000000100001"};
    QTest::newRow("negative zero, tiny negative")
        << QByteArray("-0 -0.00001") << 2 << 83 << QStringList{" 0", "0x0000", "0000000000000000"}
        << QStringList{"-1E-5", "0x0000", "0000000000000000"};
    QTest::newRow("beyond one") << QByteArray("1.5 -2") << 2 << 83
                                << QStringList{" 1.5", "0x7FFF", "0111111111111111"}
                                << QStringList{"-2", "0xFFFF", "1111111111111111"};
    QTest::newRow("empty file") << QByteArray(" \r\n \n") << 0 << 83 << QStringList()
                                << QStringList();
    QTest::newRow("byte-order mark first")
        << QByteArray("\xEF\xBB\xBF") + kThreeSamples << 3 << 83 << half << minusQuarter;
}

void MainWindowTest::load() {
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    QFETCH(int, decWidth);
    QFETCH(QStringList, firstRow);
    QFETCH(QStringList, secondRow);
    const QString path = WriteFile("samples.dat", content);
    const QString pressedIn = QDir::currentPath();
    Load(path);

    QCOMPARE(dialogs_.size(), std::size_t{1});
    const FileDialogRequest& open = dialogs_.front();
    QCOMPARE(open.kind, DialogKind::Open);
    QCOMPARE(open.owner, mainForm);
    QCOMPARE(open.initialDir, pressedIn);
    QCOMPARE(open.filter, kDataFilter);
    QCOMPARE(open.defaultExt, QStringLiteral("*.dat"));
    QVERIFY(!open.options.testFlag(DialogOption::FileMustExist));
    QVERIFY(boxes_.empty());
    QVERIFY(QApplication::overrideCursor() == nullptr);

    QCOMPARE(mainForm->txtFileName->text(), path);
    QCOMPARE(mainForm->Samples().count(), std::size_t(count));
    QCOMPARE(mainForm->Table->RowCount(), count + 1);
    QCOMPARE(mainForm->Table->ColWidth(1), decWidth);
    QCOMPARE(mainForm->Table->ColWidth(0), 20);
    QCOMPARE(mainForm->Table->ColWidth(2), 45);
    QCOMPARE(mainForm->Table->ColWidth(3), 101);
    QCOMPARE(Cell(1, 0), QStringLiteral("          DEC"));
    for (int row = 1; row <= count; ++row) QCOMPARE(Cell(0, row), QString::number(row));
    for (int column = 1; column <= 3 && count >= 2; ++column) {
        QCOMPARE(Cell(column, 1), firstRow[column - 1]);
        QCOMPARE(Cell(column, 2), secondRow[column - 1]);
    }
    QVERIFY(mainForm->btnSaveHEX->isEnabled());
    QVERIFY(mainForm->btnSaveBIN->isEnabled());
    QVERIFY(mainForm->btnSaveTABL->isEnabled());
    QCOMPARE(QApplication::focusWidget(), mainForm->btnSaveHEX);
    QCOMPARE(mainForm->dlgSave->InitialDir, folder_->path());
    // Twelve rows need the vertical scroll bar, which the narrower DEC
    // column makes room for.
    QTRY_COMPARE(mainForm->Table->verticalScrollBar()->isVisible(), count >= 12);
    QVERIFY(!mainForm->Table->horizontalScrollBar()->isVisible());
}

void MainWindowTest::reloadOfShorterFile() {
    Load(WriteFile("long.dat", Values(20)));
    Load(WriteFile("short.dat", "0.5 0.25 0.125 -0.5 -1"));
    QCOMPARE(mainForm->Samples().count(), std::size_t{5});
    QCOMPARE(mainForm->Table->RowCount(), 6);
    QCOMPARE(mainForm->Table->ColWidth(1), 83);
    for (int row = 1; row <= 5; ++row) QCOMPARE(Cell(0, row), QString::number(row));
    QCOMPARE(Cell(1, 5), QStringLiteral("-1"));
    QCOMPARE(Cell(2, 5), QStringLiteral("0xFFFF"));
    QCOMPARE(mainForm->txtFileName->text(), folder_->filePath("short.dat"));
}

// A load that runs long shows its progress on a panel over the window, drawn
// while the load runs; no other handler runs meanwhile (a timer due at once
// waits), and the panel goes when the load is over, also when it fails.
void MainWindowTest::longLoadShowsItsProgressAndTakesNoEvents() {
    QByteArray samples;
    for (int i = 0; i < 300000; ++i) samples += i % 2 == 0 ? "0.25\r\n" : "-0.5\r\n";
    const QString path = WriteFile("long.dat", samples);
    LoadProgress* progress = mainForm->LoadProgressPanel();
    bool timerRan = false;
    bool ranDuringLoad = false;
    QTimer::singleShot(0, this, [&] { timerRan = true; });
    // Each look at the clock finds 0.2 s more gone.
    auto now = std::chrono::steady_clock::now();
    progress->SetClock([&] {
        ranDuringLoad = ranDuringLoad || timerRan;
        now += std::chrono::milliseconds(200);
        return now;
    });
    Load(path);
    QVERIFY(!ranDuringLoad);
    QCOMPARE(progress->TimesShown(), 1);
    QCOMPARE(progress->ShownPercent(), 100);
    QVERIFY(progress->isHidden());
    // The panel's texts: its caption and the percent on its bar.
    const QList<QLabel*> captions = progress->findChildren<QLabel*>();
    QCOMPARE(captions.size(), 1);
    QVERIFY(captions[0]->isVisibleTo(progress));
    QCOMPARE(captions[0]->text(), QStringLiteral("Загрузка файла..."));
    const QProgressBar* bar = progress->findChild<QProgressBar*>();
    QVERIFY(bar != nullptr);
    QVERIFY(bar->isTextVisible());
    QCOMPARE(bar->text(), QStringLiteral("100%"));
    QCOMPARE(mainForm->Samples().count(), std::size_t{300000});
    QCOMPARE(Cell(2, 300000), QStringLiteral("0xC000"));
    QTRY_VERIFY(timerRan);

    // A failed load takes the panel away too, and changes nothing else.
    const WindowState before = Capture();
    Load(WriteFile("bad.dat", samples + "1.5x\r\n"));
    QCOMPARE(progress->TimesShown(), 2);
    QVERIFY(progress->isHidden());
    WindowState after = Capture();
    after.fileName = before.fileName;  // the box about the bad token aside
    QCOMPARE(after.rowCount, before.rowCount);
    QVERIFY(after.codes == before.codes);

    // A quick load shows nothing.
    progress->SetClock(std::chrono::steady_clock::now);
    Load(WriteFile("short.dat", "0.5\n"));
    QCOMPARE(progress->TimesShown(), 2);
}

void MainWindowTest::modeSwitchRewritesCodesOnly() {
    const QString path = WriteFile("modes.dat", "0.1\n-0.5\n");
    Load(path);
    QCOMPARE(Cell(2, 1), QStringLiteral("0x0CCD"));
    const WindowState before = Capture();
    QSignalSpy changes(mainForm->Table->model(), &QAbstractItemModel::dataChanged);

    QTest::mouseClick(mainForm->Ogran->Button(1), Qt::LeftButton);
    QCOMPARE(mainForm->Ogran->ItemIndex(), 1);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(Cell(1, 1), QStringLiteral(" 0.1"));
    QCOMPARE(Cell(2, 1), QStringLiteral("0x0CCC"));
    QCOMPARE(Cell(3, 1), QStringLiteral("0000110011001100"));
    QCOMPARE(Cell(2, 2), QStringLiteral("0xC000"));
    QCOMPARE(Cell(3, 2), QStringLiteral("1100000000000000"));

    // Everything but the codes and their texts is as before.
    WindowState after = Capture();
    QVERIFY(after.codes != before.codes);
    after.codes = before.codes;
    QCOMPARE(after.values, before.values);
    for (int i = 0; i < after.cells.size(); ++i) {
        const int column = i % 4;
        const int row = i / 4;
        if (column >= 2 && row >= 1) after.cells[i] = before.cells[i];
    }
    after.focus = before.focus;
    CompareState(after, before);

    // The item already selected recomputes nothing.
    QTest::mouseClick(mainForm->Ogran->Button(1), Qt::LeftButton);
    QCOMPARE(changes.size(), 1);

    // Saving now writes the codes of the mode shown.
    Save(mainForm->btnSaveHEX, QString());
    QCOMPARE(ReadFile(folder_->filePath("modes-hex.dat")), QByteArray("0x0CCC\r\n0xC000\r\n"));

    QTest::mouseClick(mainForm->Ogran->Button(0), Qt::LeftButton);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(Cell(2, 1), QStringLiteral("0x0CCD"));
}

void MainWindowTest::gridRowsAreEighteenPixelsAndGridLine() {
    Load(WriteFile("rows.dat", Values(20)));
    const SampleGrid* grid = mainForm->Table;
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(grid->rowViewportPosition(row), row * 19);
        // The cell without its grid line.
        QCOMPARE(grid->visualRect(grid->model()->index(row, 1)).height(), 18);
    }
}

void MainWindowTest::lastRowScrollsFullyIntoView_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("count");
    for (const int count : {12, 20, 1000}) {
        for (const char* how : {"Ctrl+End", "Down to the end", "Page Down", "scroll bar"})
            QTest::addRow("%s, %d rows", how, count) << how << count;
    }
}

void MainWindowTest::lastRowScrollsFullyIntoView() {
    QFETCH(QString, how);
    QFETCH(int, count);
    Load(WriteFile("rows.dat", Values(count)));
    SampleGrid* grid = mainForm->Table;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    if (how == "Ctrl+End") {
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    } else if (how == "Down to the end") {
        for (int row = 1; row < count; ++row) QTest::keyClick(grid, Qt::Key_Down);
    } else if (how == "Page Down") {
        while (grid->currentIndex().row() < count - 1) QTest::keyClick(grid, Qt::Key_PageDown);
    } else {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    }
    QTest::qWait(1);
    const QRect last = grid->visualRect(grid->model()->index(count - 1, 1));
    // The cell and its grid line below.
    QVERIFY2(grid->viewport()->rect().contains(last.adjusted(0, 0, 0, 1)),
             qPrintable(QStringLiteral("row at %1..%2 in a viewport %3 high")
                            .arg(last.top())
                            .arg(last.bottom() + 1)
                            .arg(grid->viewport()->height())));
}

void MainWindowTest::typedTextDoesNotSearchGrid() {
    Load(WriteFile("rows.dat", Values(20)));
    SampleGrid* grid = mainForm->Table;
    grid->setFocus();
    const QModelIndex start = grid->model()->index(3, 1);  // HEX texts begin "0x"
    grid->setCurrentIndex(start);
    for (const char key : {'0', 'x', '1', 'a', ' '}) {
        QTest::keyClick(grid, key);
        QCOMPARE(grid->currentIndex(), start);
    }
}

void MainWindowTest::copySelection_data() {
    QTest::addColumn<QString>("how");  // selection, then copy
    QTest::addColumn<QString>("text");
    const QString row1 = "0\t0x0000\t0000000000000000\n";
    const QString row2 = "0.001\t0x0021\t0000000000100001\n";
    const QString row3 = "0.002\t0x0042\t0000000001000010\n";
    QTest::newRow("one cell, Ctrl+C") << "cell, Ctrl+C"
                                      << "0x0021\n";
    QTest::newRow("one cell, menu") << "cell, menu"
                                    << "0x0021\n";
    QTest::newRow("range by Shift and arrows")
        << "Shift+arrows, Ctrl+C"
        << "0x0000\t0000000000000000\n0x0021\t0000000000100001\n";
    QTest::newRow("whole columns: with their headers")
        << "columns, Ctrl+C"
        << "HEX\tBIN\n0x0000\t0000000000000000\n0x0021\t0000000000100001\n"
           "0x0042\t0000000001000010\n";
    QTest::newRow("Ctrl+A") << "Ctrl+A, Ctrl+C"
                            << "DEC\tHEX\tBIN\n" + row1 + row2 + row3;
    QTest::newRow("Ctrl+A, menu") << "Ctrl+A, menu"
                                  << "DEC\tHEX\tBIN\n" + row1 + row2 + row3;
}

void MainWindowTest::copySelection() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    Load(WriteFile("copy.dat", Values(3)));
    SampleGrid* grid = mainForm->Table;
    const QAbstractItemModel* model = grid->model();
    grid->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    if (how.startsWith("cell")) {
        grid->selectionModel()->select(model->index(1, 1), QItemSelectionModel::ClearAndSelect);
    } else if (how.startsWith("Shift+arrows")) {
        grid->setCurrentIndex(model->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    } else if (how.startsWith("columns")) {
        grid->selectionModel()->select(QItemSelection(model->index(0, 1), model->index(2, 2)),
                                       QItemSelectionModel::ClearAndSelect);
    } else {
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    }
    if (how.endsWith("menu")) {
        mainForm->mnuCopy->trigger();
    } else {
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QVERIFY(boxes_.empty());
}

void MainWindowTest::copyWithNothingLoadedLeavesClipboard() {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    mainForm->Table->setFocus();
    QTest::keyClick(mainForm->Table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(mainForm->Table, Qt::Key_C, Qt::ControlModifier);
    mainForm->mnuCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void MainWindowTest::copyOfTooManyRowsRefused() {
    QByteArray zeros;
    zeros.fill('\n', 1048577 * 2);
    for (qsizetype i = 0; i < zeros.size(); i += 2) zeros[i] = '0';
    Load(WriteFile("many.dat", zeros));
    QCOMPARE(mainForm->Samples().count(), std::size_t{1048577});
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    mainForm->Table->setFocus();
    QTest::keyClick(mainForm->Table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(mainForm->Table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_[0].icon, MessageIcon::Warning);
    QCOMPARE(boxes_[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(boxes_[0].text, QStringLiteral("Невозможно скопировать больше 1048576 строк. "
                                            "Сохраните таблицу кнопкой «Сохранить табл.»."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // The last rows alone are copied.
    const QAbstractItemModel* model = mainForm->Table->model();
    mainForm->Table->selectionModel()->select(
        QItemSelection(model->index(1048575, 1), model->index(1048576, 1)),
        QItemSelectionModel::ClearAndSelect);
    mainForm->mnuCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0x0000\n0x0000\n"));
    QCOMPARE(boxes_.size(), std::size_t{1});
}

void MainWindowTest::contextMenu() {
    QMenu* menu = mainForm->TablePopup;
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions()[0], mainForm->mnuCopy);
    QCOMPARE(menu->actions()[1], mainForm->mnuPlot);
    QCOMPARE(mainForm->mnuCopy->text(), QStringLiteral("Копировать"));
    QCOMPARE(mainForm->mnuCopy->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(mainForm->mnuPlot->text(), QStringLiteral("График"));
    QCOMPARE(mainForm->mnuPlot->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));

    // A right click on a cell pops it up there.
    Load(WriteFile("menu.dat", Values(3)));
    QWidget* cells = mainForm->Table->viewport();
    const QPoint at(40, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &click);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), cells->mapToGlobal(at));
    menu->close();
}

bool MainWindowTest::Drop(QWidget* target, const QMimeData& data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();  // the load waits until the drop is over
    return enter.isAccepted() && drop.isAccepted();
}

void MainWindowTest::dropLoadsFile_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("on the window") << "TmainForm";
    QTest::newRow("on the grid") << "Table";
    QTest::newRow("on the name field") << "txtFileName";
    QTest::newRow("on a button") << "btnExit";
}

void MainWindowTest::dropLoadsFile() {
    QFETCH(QString, target);
    const QString startDir = QDir::currentPath();
    const QString path = WriteFile("dropped.dat", kThreeSamples);
    QWidget* widget = target == "TmainForm" ? mainForm : mainForm->findChild<QWidget*>(target);
    QVERIFY(widget != nullptr);
    if (auto* grid = qobject_cast<SampleGrid*>(widget)) widget = grid->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);  // as file managers add

    QVERIFY(Drop(widget, data));
    QVERIFY(dialogs_.empty());
    QVERIFY(boxes_.empty());
    QCOMPARE(mainForm->txtFileName->text(), path);
    QCOMPARE(mainForm->dlgOpen->FileName, path);
    QCOMPARE(mainForm->Samples().count(), std::size_t{3});
    QCOMPARE(Cell(2, 2), QStringLiteral("0xA000"));
    QVERIFY(mainForm->btnSaveHEX->isEnabled());
    QCOMPARE(QApplication::focusWidget(), mainForm->btnSaveHEX);
    QCOMPARE(mainForm->dlgSave->InitialDir, folder_->path());
    QCOMPARE(QDir::currentPath(), startDir);  // no dialog was used

    // Saved like a file chosen with "...".
    Save(mainForm->btnSaveHEX, QString());
    QCOMPARE(ReadFile(folder_->filePath("dropped-hex.dat")),
             QByteArray("0x4000\r\n0xA000\r\n0x1000\r\n"));
}

void MainWindowTest::dropOfUnloadableFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("bad token") << "bad.dat" << MessageIcon::Stop
                               << "'abc' is not a valid floating point value.";
    QTest::newRow("vanished file")
        << "missing.dat" << MessageIcon::Warning << "Невозможно открыть файл. Файл не найден.";
    QTest::newRow("folder") << "folder" << MessageIcon::Warning
                            << "Невозможно открыть файл. Это папка.";
}

void MainWindowTest::dropOfUnloadableFile() {
    QFETCH(QString, name);
    QFETCH(MessageIcon, icon);
    QFETCH(QString, text);
    QVERIFY(!WriteFile("bad.dat", "0.5\nabc\n").isEmpty());
    QVERIFY(QDir(folder_->path()).mkdir("folder"));
    Load(WriteFile("good.dat", Values(12)));
    mainForm->txtFileName->setFocus();
    const WindowState before = Capture();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder_->filePath(name))});
    QVERIFY(Drop(mainForm, data));
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_[0].icon, icon);
    QCOMPARE(boxes_[0].text, text);
    CompareState(Capture(), before);
}

void MainWindowTest::dropRefused_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a.dat"));
    QTest::newRow("two files") << QList<QUrl>{file, QUrl::fromLocalFile("/tmp/b.dat")} << "";
    QTest::newRow("remote file") << QList<QUrl>{QUrl("https://example.org/a.dat")} << "";
    QTest::newRow("text only") << QList<QUrl>{} << "/tmp/a.dat";
}

void MainWindowTest::dropRefused() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    const WindowState before = Capture();
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    QVERIFY(!Drop(mainForm, data));
    QVERIFY(!Drop(mainForm->txtFileName, data));
    QVERIFY(boxes_.empty());
    CompareState(Capture(), before);
    QCOMPARE(mainForm->txtFileName->text(), QString());
}

void MainWindowTest::plotOpensAndClosesWithWindow() {
    Load(WriteFile("plot.dat", Values(20)));
    QVERIFY(mainForm->Plot() == nullptr);
    QTest::keyClick(mainForm->txtFileName, Qt::Key_G, Qt::ControlModifier);
    TformPlot* plot = mainForm->Plot();
    QVERIFY(plot != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(plot));
    QCOMPARE(plot->windowTitle(), QStringLiteral("График"));
    QVERIFY(plot->isWindow());

    // Closed by the user, it opens again from the menu, the same window.
    plot->Close();
    QVERIFY(!plot->isVisible());
    QVERIFY(!Application->Terminated());
    mainForm->activateWindow();
    mainForm->mnuPlot->trigger();
    QCOMPARE(mainForm->Plot(), plot);
    QVERIFY(plot->isVisible());

    QTest::keyClick(mainForm->btnExit, Qt::Key_Space);
    QVERIFY(Application->Terminated());
    QVERIFY(!mainForm->isVisible());
    QVERIFY(!plot->isVisible());
}

void MainWindowTest::modeSwitchBeforeLoadChangesNothing() {
    const WindowState before = Capture();
    QSignalSpy changes(mainForm->Table->model(), &QAbstractItemModel::dataChanged);
    QTest::mouseClick(mainForm->Ogran->Button(1), Qt::LeftButton);
    QCOMPARE(mainForm->Ogran->ItemIndex(), 1);
    QCOMPARE(changes.size(), 0);
    WindowState after = Capture();
    after.focus = before.focus;
    CompareState(after, before);
}

void MainWindowTest::cancelledOpenLeavesWindowUntouched() {
    const WindowState atStart = Capture();
    Load(std::nullopt);
    QCOMPARE(dialogs_.size(), std::size_t{1});
    CompareState(Capture(), atStart);

    Load(WriteFile("first.dat", kThreeSamples));
    mainForm->txtFileName->setFocus();
    const WindowState loaded = Capture();
    Load(std::nullopt);
    CompareState(Capture(), loaded);
    QVERIFY(boxes_.empty());
}

void MainWindowTest::ctrlOOpensFileDialog_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("edit") << "txtFileName";
    QTest::newRow("grid") << "Table";
    QTest::newRow("radio group") << "Ogran";
    QTest::newRow("Close button") << "btnExit";
}

void MainWindowTest::ctrlOOpensFileDialog() {
    QFETCH(QString, control);
    auto* widget = mainForm->findChild<QWidget*>(control);
    if (control == QLatin1String("Ogran")) widget = mainForm->Ogran->Button(0);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    const QString name = WriteFile("keys.dat", kThreeSamples);
    answers_.push_back(name);
    QTest::keyClick(widget, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(dialogs_.size(), std::size_t{1});
    QCOMPARE(dialogs_[0].kind, DialogKind::Open);
    QCOMPARE(mainForm->LoadedFileName(), name);
    QCOMPARE(Cell(1, 3), QStringLiteral(" 0.125"));
    // Cancelled, as by "...", it leaves the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(dialogs_.size(), std::size_t{2});
    QCOMPARE(mainForm->LoadedFileName(), name);
    // O alone, and with Alt, open nothing.
    mainForm->Table->setFocus();
    QTest::keyClick(mainForm->Table, Qt::Key_O);
    QTest::keyClick(mainForm->Table, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(dialogs_.size(), std::size_t{2});
}

void MainWindowTest::dialogLoadRepaintsWindowFirst() {
    // The paints the window took when the dialog closed and when the load
    // began, which the load's clock tells.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    mainForm->installEventFilter(&count);
    int atAnswer = -1;
    int atLoad = -1;
    const QString name = WriteFile("sine.dat", Values(20));
    FileDialogs::setResponder([&](const FileDialogRequest&) -> std::optional<QString> {
        atAnswer = count.paints;
        return name;
    });
    mainForm->LoadProgressPanel()->SetClock([&] {
        if (atLoad < 0) atLoad = count.paints;
        return std::chrono::steady_clock::now();
    });
    QTest::mouseClick(mainForm->SpeedButton1, Qt::LeftButton);
    mainForm->removeEventFilter(&count);
    QCOMPARE(mainForm->Samples().count(), std::size_t{20});
    QVERIFY(atAnswer >= 0);
    QVERIFY2(atLoad > atAnswer, "the window was not drawn between the dialog and the load");
}

void MainWindowTest::openedName_data() {
    QTest::addColumn<QString>("typed");  // in the temporary folder
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("opened");
    QTest::newRow("existing, no extension") << "samples"
                                            << "*.dat"
                                            << "samples";
    QTest::newRow("missing, no extension") << "missing"
                                           << "*.dat"
                                           << "missing.dat";
    QTest::newRow("existing folder") << "folder"
                                     << "*.dat"
                                     << "folder";
    QTest::newRow("missing, other extension") << "wave.txt"
                                              << "*.dat"
                                              << "wave.txt";
    QTest::newRow("missing, trailing dot") << "wave."
                                           << "*.dat"
                                           << "wave.";
    QTest::newRow("missing, leading dot only") << ".wave"
                                               << "*.dat"
                                               << ".wave.dat";
    QTest::newRow("dot in the folder's name") << "folder.d/wave"
                                              << "*.dat"
                                              << "folder.d/wave.dat";
    QTest::newRow("extension without pattern") << "missing"
                                               << ".dat"
                                               << "missing.dat";
    QTest::newRow("no default extension") << "missing"
                                          << ""
                                          << "missing";
}

void MainWindowTest::openedName() {
    QFETCH(QString, typed);
    QFETCH(QString, defaultExt);
    QFETCH(QString, opened);
    QVERIFY(!WriteFile("samples", "0.5").isEmpty());
    QVERIFY(QDir(folder_->path()).mkdir("folder"));
    QVERIFY(QDir(folder_->path()).mkdir("folder.d"));
    QCOMPARE(FileDialogs::OpenedName(folder_->filePath(typed), defaultExt),
             folder_->filePath(opened));
}

// The open dialog answers with the name as typed; the window opens the file
// of that name when there is one.
void MainWindowTest::typedNameWithoutExtension_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("file exists") << true;
    QTest::newRow("no such file") << false;
}

void MainWindowTest::typedNameWithoutExtension() {
    QFETCH(bool, exists);
    const QString typed = folder_->filePath("samples");
    if (exists) QVERIFY(!WriteFile("samples", kThreeSamples).isEmpty());
    Load(typed);
    if (exists) {
        QVERIFY(boxes_.empty());
        QCOMPARE(mainForm->txtFileName->text(), typed);
        QCOMPARE(mainForm->Samples().count(), std::size_t{3});
    } else {
        QCOMPARE(mainForm->dlgOpen->FileName, typed + ".dat");
        QCOMPARE(boxes_.size(), std::size_t{1});
        QCOMPARE(boxes_[0].text, QStringLiteral("Невозможно открыть файл. Файл не найден."));
    }
}

void MainWindowTest::dialogsLeaveCurrentDirectoryInChosenFolder() {
    const auto current = [] { return QFileInfo(QDir::currentPath()).canonicalFilePath(); };
    QVERIFY(QDir(folder_->path()).mkdir("in"));
    QVERIFY(QDir(folder_->path()).mkdir("out"));
    const QString in = QFileInfo(folder_->filePath("in")).canonicalFilePath();
    const QString out = QFileInfo(folder_->filePath("out")).canonicalFilePath();
    const QString before = current();

    Load(std::nullopt);
    QCOMPARE(current(), before);
    Load(WriteFile("in/sine.dat", kThreeSamples));
    QCOMPARE(current(), in);
    Load(std::nullopt);
    QCOMPARE(dialogs_.back().initialDir, QDir::currentPath());
    QCOMPARE(current(), in);

    Save(mainForm->btnSaveHEX, out + "/words.dat");
    QCOMPARE(current(), out);
    Save(mainForm->btnSaveBIN, std::nullopt);
    QCOMPARE(current(), out);
    // A save after one elsewhere proposes the name beside the sample file
    // again, and starts there.
    const QFileInfo proposed(dialogs_.back().fileName);
    QCOMPARE(proposed.fileName(), QStringLiteral("sine-bin.dat"));
    QCOMPARE(QFileInfo(proposed.absolutePath()).canonicalFilePath(), in);
    QCOMPARE(QFileInfo(dialogs_.back().initialDir).canonicalFilePath(), in);
    // A folder that does not exist cannot be the current directory.
    Save(mainForm->btnSaveBIN, folder_->filePath("no such folder/words.dat"));
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(current(), out);

    Load(std::nullopt);
    QCOMPARE(QFileInfo(dialogs_.back().initialDir).canonicalFilePath(), out);
}

void MainWindowTest::failedLoadLeavesWindowAsItWas_data() {
    QTest::addColumn<QString>("name");  // in the temporary folder
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    QTest::newRow("missing file") << "missing.dat" << MessageIcon::Warning << "Ошибка"
                                  << "Невозможно открыть файл. Файл не найден.";
    QTest::newRow("folder") << "folder" << MessageIcon::Warning << "Ошибка"
                            << "Невозможно открыть файл. Это папка.";
    QTest::newRow("unreadable file") << "unreadable.dat" << MessageIcon::Warning << "Ошибка"
                                     << "Невозможно открыть файл. Отказано в доступе.";
    QTest::newRow("bad token") << "bad.dat" << MessageIcon::Stop << TApplication::Title()
                               << "'abc' is not a valid floating point value.";
    QTest::newRow("comma as point") << "comma.dat" << MessageIcon::Stop << TApplication::Title()
                                    << "'1,5' is not a valid floating point value.";
    // The token as the box shows it: control bytes and bytes outside UTF-8
    // escaped, other text as it is, at most 64 characters.
    QTest::newRow("NUL byte") << "nul.dat" << MessageIcon::Stop << TApplication::Title()
                              << "'0.5\\x00' is not a valid floating point value.";
    QTest::newRow("not UTF-8") << "degree.dat" << MessageIcon::Stop << TApplication::Title()
                               << "'\\xB0' is not a valid floating point value.";
    QTest::newRow("Cyrillic") << "cyrillic.dat" << MessageIcon::Stop << TApplication::Title()
                              << QStringLiteral("'ноль' is not a valid floating point value.");
    QTest::newRow("long token") << "long.dat" << MessageIcon::Stop << TApplication::Title()
                                << "'" + QString(64, u'7') +
                                       "...' is not a valid floating point value.";
    QTest::newRow("mark not first") << "mark.dat" << MessageIcon::Stop << TApplication::Title()
                                    << QStringLiteral(
                                           "'\\u{FEFF}0.25' is not a valid floating point "
                                           "value.");
}

void MainWindowTest::failedLoadLeavesWindowAsItWas() {
    QFETCH(QString, name);
    QFETCH(MessageIcon, icon);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QVERIFY(QDir(folder_->path()).mkdir("folder"));
    QVERIFY(!WriteFile("unreadable.dat", "0.5\n").isEmpty());
    QVERIFY(QFile::setPermissions(folder_->filePath("unreadable.dat"), QFileDevice::Permissions()));
    QVERIFY(!WriteFile("bad.dat", "0.5\n0.25\nabc\n").isEmpty());
    QVERIFY(!WriteFile("comma.dat", "1,5").isEmpty());
    QVERIFY(!WriteFile("nul.dat", QByteArray("0.5\n0.5\0\n", 9)).isEmpty());
    QVERIFY(!WriteFile("degree.dat", "\xB0").isEmpty());
    QVERIFY(!WriteFile("cyrillic.dat", "0.5 \xD0\xBD\xD0\xBE\xD0\xBB\xD1\x8C").isEmpty());
    QVERIFY(!WriteFile("long.dat", "0.5\n" + QByteArray(50000, '7') + "x").isEmpty());
    QVERIFY(!WriteFile("mark.dat",
                       "0.5\n\xEF\xBB\xBF"
                       "0.25")
                 .isEmpty());
    if (name == "unreadable.dat" && geteuid() == 0) QSKIP("root reads a file of mode 000");

    const QString good = WriteFile("good.dat", Values(12));
    Load(good);
    mainForm->txtFileName->setFocus();
    const WindowState before = Capture();

    Load(folder_->filePath(name));
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_[0].icon, icon);
    QCOMPARE(boxes_[0].caption, caption);
    QCOMPARE(boxes_[0].text, text);
    if (icon == MessageIcon::Warning) QCOMPARE(boxes_[0].owner, mainForm);
    QVERIFY(!waitCursorDuringBox_);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    CompareState(Capture(), before);

    // A save proposes the name of the file that loaded.
    Save(mainForm->btnSaveBIN, std::nullopt);
    QCOMPARE(dialogs_.back().fileName, folder_->filePath("good-bin.dat"));
}

void MainWindowTest::save_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<bool>("changeName");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray hex = "0x4000\r\n0xA000\r\n0x1000\r\n";
    const QByteArray bin = "0100000000000000\r\n1010000000000000\r\n0001000000000000\r\n";
    const QByteArray table =
        " 0.500000    0x4000    0100000000000000\r\n"
        "-0.250000    0xA000    1010000000000000\r\n"
        " 0.125000    0x1000    0001000000000000\r\n";
    QTest::newRow("HEX, proposed name") << "btnSaveHEX"
                                        << "sine-hex.dat" << false << hex;
    QTest::newRow("BIN, proposed name") << "btnSaveBIN"
                                        << "sine-bin.dat" << false << bin;
    QTest::newRow("table, proposed name") << "btnSaveTABL"
                                          << "sine-tab.dat" << false << table;
    QTest::newRow("HEX, changed name") << "btnSaveHEX"
                                       << "sine-hex.dat" << true << hex;
    QTest::newRow("table, changed name") << "btnSaveTABL"
                                         << "sine-tab.dat" << true << table;
}

void MainWindowTest::save() {
    QFETCH(QString, button);
    QFETCH(QString, proposal);
    QFETCH(bool, changeName);
    QFETCH(QByteArray, bytes);
    Load(WriteFile("sine.dat", kThreeSamples));
    const WindowState loaded = Capture();

    const QString changed = folder_->filePath("chosen name");
    QVERIFY(!WriteFile("chosen name", "old contents").isEmpty());
    Save(mainForm->findChild<QPushButton*>(button), changeName ? changed : QString());

    const FileDialogRequest& request = dialogs_.back();
    QCOMPARE(request.kind, DialogKind::Save);
    QCOMPARE(request.owner, mainForm);
    QCOMPARE(request.fileName, folder_->filePath(proposal));
    QCOMPARE(request.filter, kDataFilter);
    QCOMPARE(request.defaultExt, QString());
    QCOMPARE(request.options, DialogOption::OverwritePrompt | DialogOption::HideReadOnly |
                                  DialogOption::ExtensionDifferent | DialogOption::PathMustExist |
                                  DialogOption::EnableSizing);
    QVERIFY(boxes_.empty());
    QCOMPARE(ReadFile(changeName ? changed : folder_->filePath(proposal)), bytes);
    if (changeName) QVERIFY(!QFile::exists(folder_->filePath(proposal)));
    CompareState(Capture(), loaded);
}

void MainWindowTest::cancelledSaveWritesNothing() {
    Load(WriteFile("sine.dat", kThreeSamples));
    QVERIFY(!WriteFile("sine-hex.dat", "old contents").isEmpty());
    const QStringList files = QDir(folder_->path()).entryList(QDir::Files);
    Save(mainForm->btnSaveHEX, std::nullopt);
    Save(mainForm->btnSaveBIN, std::nullopt);
    Save(mainForm->btnSaveTABL, std::nullopt);
    QCOMPARE(dialogs_.size(), std::size_t{4});
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), files);
    QCOMPARE(ReadFile(folder_->filePath("sine-hex.dat")), QByteArray("old contents"));
    QVERIFY(boxes_.empty());
}

void MainWindowTest::failedSave_data() {
    QTest::addColumn<QString>("target");  // relative to the temporary folder
    QTest::addColumn<QString>("text");
    QTest::newRow("missing folder") << "no such folder/out.dat"
                                    << "Невозможно сохранить файл. Папка не найдена.";
    QTest::newRow("a folder") << "folder"
                              << "Невозможно сохранить файл. Это папка.";
    QTest::newRow("full disk") << "/dev/full"
                               << "Невозможно сохранить файл. Недостаточно места на диске.";
}

void MainWindowTest::failedSave() {
    QFETCH(QString, target);
    QFETCH(QString, text);
    if (target.startsWith('/') && !QFile::exists(target)) QSKIP("no such device here");
    QVERIFY(QDir(folder_->path()).mkdir("folder"));
    Load(WriteFile("sine.dat", kThreeSamples));
    const QStringList before =
        QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    Save(mainForm->btnSaveHEX, QDir(folder_->path()).filePath(target));
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_[0].icon, MessageIcon::Warning);
    QCOMPARE(boxes_[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(boxes_[0].text, text);
    QCOMPARE(boxes_[0].owner, mainForm);
    QVERIFY(!waitCursorDuringBox_);
    QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(QDir(folder_->filePath("folder")).isEmpty());
}

void MainWindowTest::fileErrorTexts_data() {
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("openText");
    QTest::addColumn<QString>("saveText");
    const QString open = QStringLiteral("Невозможно открыть файл. ");
    const QString save = QStringLiteral("Невозможно сохранить файл. ");
    QTest::newRow("EACCES") << EACCES << open + "Отказано в доступе."
                            << save + "Отказано в доступе.";
    QTest::newRow("EPERM") << EPERM << open + "Отказано в доступе." << save + "Отказано в доступе.";
    QTest::newRow("ENOENT") << ENOENT << open + "Файл не найден." << save + "Папка не найдена.";
    QTest::newRow("EISDIR") << EISDIR << open + "Это папка." << save + "Это папка.";
    const QString tooMany = QString::fromLocal8Bit(std::strerror(EMFILE)) + ".";
    QTest::newRow("other: the system's reason") << EMFILE << open + tooMany << save + tooMany;
}

void MainWindowTest::fileErrorTexts() {
    QFETCH(int, errorCode);
    QFETCH(QString, openText);
    QFETCH(QString, saveText);
    using veltral::FileError;
    QCOMPARE(OpenFailureText(FileError(FileError::Action::Open, "in.dat", errorCode)), openText);
    QCOMPARE(SaveFailureText(FileError(FileError::Action::Open, "out.dat", errorCode)), saveText);
    QCOMPARE(SaveFailureText(FileError(FileError::Action::Replace, "out.dat", errorCode)),
             saveText);
}

void MainWindowTest::escape_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("edit") << "txtFileName" << Qt::KeyboardModifiers() << true;
    QTest::newRow("grid") << "Table" << Qt::KeyboardModifiers() << true;
    QTest::newRow("Value button") << "Button1" << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift") << "txtFileName" << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl") << "Table" << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Alt") << "txtFileName" << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void MainWindowTest::escape() {
    QFETCH(QString, control);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);
    auto* widget = mainForm->findChild<QWidget*>(control);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_Escape, modifiers);
    QCOMPARE(mainForm->isVisible(), !closes);
    QCOMPARE(Application->Terminated(), closes);
    QVERIFY(boxes_.empty());
}

void MainWindowTest::tabOrder_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("save buttons disabled")
        << false << QStringList{"Table", "Ogran", "btnExit", "Button1", "txtFileName"};
    QTest::newRow("save buttons enabled")
        << true << QStringList{"Table",      "Ogran",   "btnSaveTABL", "btnSaveBIN",
                               "btnSaveHEX", "btnExit", "Button1",     "txtFileName"};
}

void MainWindowTest::tabOrder() {
    QFETCH(bool, loaded);
    QFETCH(QStringList, order);
    if (loaded) Load(WriteFile("sine.dat", kThreeSamples));
    // Select the second mode, so that Tab has to reach the checked item.
    QTest::mouseClick(mainForm->Ogran->Button(1), Qt::LeftButton);
    mainForm->txtFileName->setFocus();
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (focus == mainForm->Ogran->Button(1)) {
            visited << "Ogran";
        } else {
            visited << (focus != nullptr ? focus->objectName() : "<none>");
        }
    }
    QCOMPARE(visited, order);
}

void MainWindowTest::decimalSeparatorIsForcedAndPutBack_data() {
    QTest::addColumn<char>("regional");
    QTest::addColumn<char>("saved");
    QTest::newRow("comma") << ',' << ',';
    QTest::newRow("point") << '.' << char(0);
}

void MainWindowTest::decimalSeparatorIsForcedAndPutBack() {
    QFETCH(char, regional);
    QFETCH(char, saved);
    application_.reset();
    veltral::SetDecimalSeparator(regional);
    StartWindow();
    QCOMPARE(veltral::DecimalSeparator(), '.');
    QCOMPARE(savedSeparator, saved);
    Load(WriteFile("points.dat", "0.5 -1.25e-1"));
    QVERIFY(boxes_.empty());
    QCOMPARE(Cell(1, 2), QStringLiteral("-0.125"));
    Application->DestroyForms();
    mainForm = nullptr;
    QCOMPARE(veltral::DecimalSeparator(), regional);
}

void MainWindowTest::errorBoxFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Latin letter") << "abc"
                                  << "abc.";
    QTest::newRow("Cyrillic letter") << "Ошибка"
                                     << "Ошибка.";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("colon") << "a:"
                           << "a:.";
    QTest::newRow("full stop") << "done."
                               << "done.";
    QTest::newRow("exclamation") << "stop!"
                                 << "stop!";
    QTest::newRow("apostrophe") << "'x'"
                                << "'x'";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("space") << "x "
                           << "x ";
    QTest::newRow("hyphen") << "x-"
                            << "x-";
    QTest::newRow("empty") << ""
                           << "";
}

void MainWindowTest::errorBoxFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TApplication::ShowException(std::runtime_error(message.toStdString()));
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_[0].icon, MessageIcon::Stop);
    QCOMPARE(boxes_[0].caption, TApplication::Title());
    QCOMPARE(boxes_[0].text, shown);
}

void MainWindowTest::guardShowsEscapingExceptions() {
    bool after = false;
    Guarded([] { throw std::runtime_error("broken"); });
    Guarded([] { throw 42; });
    Guarded([&] { after = true; });
    QVERIFY(after);
    QCOMPARE(boxes_.size(), std::size_t{2});
    QCOMPARE(boxes_[0].text, QStringLiteral("broken."));
    QCOMPARE(boxes_[1].text, QString());
    QCOMPARE(boxes_[1].icon, MessageIcon::Stop);
}

// The real box, not the test hook: a bad token's text is plain text (no
// markup of the file's reaches the screen), and the box fits on the screen.
void MainWindowTest::errorBoxShowsTokenTextAsItIs() {
    MessageBoxes::setHandler({});
    const QString text = QStringLiteral("'<b>0.5</b>") + QString(53, u'7') +
                         QStringLiteral("...' is not a valid floating point value.");
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QRect frame;
    QTimer close;
    close.setInterval(10);
    connect(&close, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            shown = box->text();
            frame = box->frameGeometry();
            box->accept();
        }
    });
    close.start();
    MessageBoxes::show(mainForm, MessageIcon::Stop, TApplication::Title(), text);
    close.stop();
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
    QVERIFY2(mainForm->screen()->geometry().contains(frame),
             qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
}

void MainWindowTest::title_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/veltral"
                           << "veltral";
    QTest::newRow("upper case with extension") << "C:/Tools/VELTRAL.EXE"
                                               << "Veltral";
    QTest::newRow("several dots") << "my.tool.bin"
                                  << "my";
    QTest::newRow("mixed case") << "VelTral"
                                << "Veltral";
}

void MainWindowTest::title() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(TApplication::TitleFromFileName(file), title);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
