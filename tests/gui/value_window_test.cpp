// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Value window on the offscreen platform, run on two screens of different
// density (value_window_screens.json, where the primary screen's name sorts
// first, as the platform adds them in that order): the primary 1920 x 1080 at
// 96 pixels per inch and, to its right, one at 144 (unscaled, so that its
// coordinates are exact). The settings file lives in a
// temporary folder; message boxes are answered through their test hook.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "main/Main.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/RadioGroup.h"
#include "platform/WindowFrame.h"
#include "value/FormStorage.h"
#include "value/Only.h"
#include "words/decimal_separator.h"

namespace {

const QPoint kDesignedPosition(926, 658);
const QString kDesignedHex = QStringLiteral("txtHex");
const QString kDesignedBin = QStringLiteral("txtBin");

enum Mode { Rounding = 0, Truncation = 1 };

bool InsideOneScreen(const QRect& frame) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(frame)) return true;
    }
    return false;
}

// The frame the window would have at `position`, for windows not yet shown.
QRect FrameAt(const QPoint& position, const QWidget& shown) {
    return QRect(position, shown.frameGeometry().size());
}

}  // namespace

class ValueWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void conversion_data();
    void conversion();
    void typingOneCharacterAtATime();
    void modeSwitchReachesWindowOnlyWithItsNextChange();
    void convertsWithoutMainWindow();

    void firstOpenWithoutSettings();
    void designedPosition();
    void designedPositionOnSmallScreen();
    void selectsWholeTextOnFocusOtherThanByMouse();

    void closeAndRestartRestoresTrimmedTextAndPosition();
    void emptyTextIsKept();
    void restoredText_data();
    void restoredText();
    void storedPositionNeedsSameDensity_data();
    void storedPositionNeedsSameDensity();
    void windowOutsideScreensMovedIntoView_data();
    void windowOutsideScreensMovedIntoView();
    void frameKnownOnlyWhenShownKeptOnScreenWithoutDrift_data();
    void frameKnownOnlyWhenShownKeptOnScreenWithoutDrift();

    void lastSaveWins();
    void windowsOpenAtEndLeaveOldestOnesState();
    void threePressesDestroyedNewestFirst();

    void malformedSettingsReadAsDefaultsAndKeptOnSave();
    void unwritableSettingsFile_data();
    void unwritableSettingsFile();
    void defaultSettingsFileInUsersConfigFolder();

  private:
    void StartProgram();
    void EndProgram();
    // Presses "Значение" and waits for the new window to become active.
    TformOnly* OpenValueWindow();
    void SetMode(Mode mode);
    void WriteSettings(const QByteArray& content);
    QByteArray Settings() const;

    QTemporaryDir folder_;
    QString settingsPath_;
    std::unique_ptr<TApplication> application_;
    std::vector<MessageRequest> boxes_;
};

void ValueWindowTest::initTestCase() {
    QVERIFY(folder_.isValid());
    // Nothing here may reach the user's own configuration folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.filePath("config")));
    settingsPath_ = folder_.filePath("veltral.ini");
}

void ValueWindowTest::init() {
    QFile::remove(settingsPath_);
    TFormStorage::SetIniFileName(settingsPath_);
    boxes_.clear();
    MessageBoxes::setHandler([this](const MessageRequest& request) { boxes_.push_back(request); });
    veltral::SetDecimalSeparator('.');
    StartProgram();
}

void ValueWindowTest::cleanup() {
    EndProgram();
    QVERIFY2(boxes_.empty(), qPrintable(boxes_.empty() ? QString() : boxes_.front().text));
    MessageBoxes::setHandler({});
    WindowFrames::setMarginsSource({});
    TFormStorage::SetIniFileName(settingsPath_);
}

void ValueWindowTest::StartProgram() {
    application_ = std::make_unique<TApplication>();
    application_->CreateForm(mainForm);
    QVERIFY(mainForm != nullptr);
    mainForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(mainForm));
}

void ValueWindowTest::EndProgram() {
    application_.reset();  // destroys every window, newest first
    mainForm = nullptr;
    formOnly = nullptr;
}

TformOnly* ValueWindowTest::OpenValueWindow() {
    TformOnly* previous = formOnly;
    QTest::mouseClick(mainForm->Button1, Qt::LeftButton);
    if (formOnly == nullptr || formOnly == previous) return nullptr;
    if (!QTest::qWaitForWindowActive(formOnly)) return nullptr;
    return formOnly;
}

void ValueWindowTest::SetMode(Mode mode) {
    QTest::mouseClick(mainForm->Ogran->Button(mode), Qt::LeftButton);
    QCOMPARE(mainForm->Ogran->ItemIndex(), int(mode));
}

void ValueWindowTest::WriteSettings(const QByteArray& content) {
    QFile file(settingsPath_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray ValueWindowTest::Settings() const {
    QFile file(settingsPath_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no settings file>");
}

void ValueWindowTest::conversion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("bin");

    QTest::newRow("0.5") << "0.5" << int(Rounding) << "0x4000"
                         << "0100000000000000";
    QTest::newRow("-0.5") << "-0.5" << int(Rounding) << "0xC000"
                          << "1100000000000000";
    QTest::newRow("0.1 rounded") << "0.1" << int(Rounding) << "0x0CCD"
                                 << "0000110011001101";
    QTest::newRow("0.1 truncated") << "0.1" << int(Truncation) << "0x0CCC"
                                   << "0000110011001100";
    QTest::newRow("0.2 rounded") << "0.2" << int(Rounding) << "0x199A"
                                 << "0001100110011010";
    QTest::newRow("0.2 truncated") << "0.2" << int(Truncation) << "0x1999"
                                   << "0001100110011001";
    QTest::newRow("-0.2 rounded") << "-0.2" << int(Rounding) << "0x999A"
                                  << "1001100110011010";
    QTest::newRow("half unit rounds away from zero")
        << "-0.0000152587890625" << int(Rounding) << "0x8001"
        << "1000000000000001";
    QTest::newRow("half unit truncated") << "-0.0000152587890625" << int(Truncation) << "0x0000"
                                         << "0000000000000000";
    QTest::newRow("negative below half a unit") << "-0.00001" << int(Rounding) << "0x0000"
                                                << "0000000000000000";

    const QString maxBin = QStringLiteral("0111111111111111");
    const QString minBin = QStringLiteral("1111111111111111");
    for (const Mode mode : {Rounding, Truncation}) {
        const char* name = mode == Rounding ? "rounding" : "truncation";
        for (const char* text : {"2", "1e1", "1e", "1", "0.99999"}) {
            QTest::addRow("%s, %s", text, name) << text << int(mode) << "0x7FFF" << maxBin;
        }
        for (const char* text : {"-3", "-1", "-1e300"}) {
            QTest::addRow("%s, %s", text, name) << text << int(mode) << "0xFFFF" << minBin;
        }
        for (const char* text : {".", "-.", "-0", "1e-400", "-1e-400"}) {
            QTest::addRow("%s, %s", text, name) << text << int(mode) << "0x0000"
                                                << "0000000000000000";
        }
        QTest::addRow("spaces around, %s", name) << " 0.5 " << int(mode) << "0x4000"
                                                 << "0100000000000000";
    }

    // Texts that change nothing: the outputs keep those of "0.25".
    for (const char* text : {"", "-", "0,5", "0.5x", "+", "e5", " ", "1e400", "-1e400", "txtDec",
                             "0x10", "inf", "nan", "0.5\t", "５"}) {
        QTest::addRow("'%s' changes nothing", text)
            << QString::fromUtf8(text) << int(Rounding) << "0x2000"
            << "0010000000000000";
    }
}

void ValueWindowTest::conversion() {
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QString, hex);
    QFETCH(QString, bin);
    SetMode(Mode(mode));
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    window->txtDec->setText(QStringLiteral("0.25"));
    QCOMPARE(window->txtHex->text(), QStringLiteral("0x2000"));

    window->txtDec->setText(text);
    QCOMPARE(window->txtHex->text(), hex);
    QCOMPARE(window->txtBin->text(), bin);
}

void ValueWindowTest::typingOneCharacterAtATime() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    struct Step {
        char key;
        const char* text;
        QString hex;
        QString bin;
    };
    const Step steps[] = {
        {'-', "-", kDesignedHex, kDesignedBin},  // replaces the selected "txtDec"
        {'0', "-0", "0x0000", "0000000000000000"},   {'.', "-0.", "0x0000", "0000000000000000"},
        {'2', "-0.2", "0x999A", "1001100110011010"}, {'5', "-0.25", "0xA000", "1010000000000000"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(window->txtDec, step.key);
        QCOMPARE(window->txtDec->text(), QString::fromLatin1(step.text));
        QCOMPARE(window->txtHex->text(), step.hex);
        QCOMPARE(window->txtBin->text(), step.bin);
    }
}

void ValueWindowTest::modeSwitchReachesWindowOnlyWithItsNextChange() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    QTest::keyClicks(window->txtDec, "0.1");
    QCOMPARE(window->txtHex->text(), QStringLiteral("0x0CCD"));

    SetMode(Truncation);
    QCOMPARE(window->txtHex->text(), QStringLiteral("0x0CCD"));
    QCOMPARE(window->txtBin->text(), QStringLiteral("0000110011001101"));

    // Back in the window, its cursor is still at the end of the text.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), window->txtDec);
    QVERIFY(!window->txtDec->hasSelectedText());
    QTest::keyClick(window->txtDec, '0');
    QCOMPARE(window->txtDec->text(), QStringLiteral("0.10"));
    QCOMPARE(window->txtHex->text(), QStringLiteral("0x0CCC"));
    QCOMPARE(window->txtBin->text(), QStringLiteral("0000110011001100"));
}

// A Value window made by itself, with no main window: the mode comes from
// the function it is given, asked at every change of its text.
void ValueWindowTest::convertsWithoutMainWindow() {
    EndProgram();
    QVERIFY(mainForm == nullptr);
    veltral::LimitMode mode = veltral::LimitMode::Round;
    TformOnly window([&mode] { return mode; });
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClicks(window.txtDec, "0.1");
    QCOMPARE(window.txtHex->text(), QStringLiteral("0x0CCD"));
    QCOMPARE(window.txtBin->text(), QStringLiteral("0000110011001101"));

    mode = veltral::LimitMode::Trunc;
    QTest::keyClick(window.txtDec, '0');
    QCOMPARE(window.txtHex->text(), QStringLiteral("0x0CCC"));
    QCOMPARE(window.txtBin->text(), QStringLiteral("0000110011001100"));
}

void ValueWindowTest::firstOpenWithoutSettings() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Значение"));
    QCOMPARE(window->size(), QSize(128, 71));
    QCOMPARE(window->minimumSize(), QSize(128, 71));
    QCOMPARE(window->maximumSize(), QSize(128, 71));
    QCOMPARE(window->windowType(), Qt::Tool);
    QVERIFY(!(window->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);

    struct Control {
        QLineEdit* edit;
        QRect geometry;
        QString text;
        bool readOnly;
    };
    const Control controls[] = {
        {window->txtDec, QRect(8, 8, 57, 21), "txtDec", false},
        {window->txtHex, QRect(72, 8, 49, 21), kDesignedHex, true},
        {window->txtBin, QRect(8, 40, 113, 21), kDesignedBin, true},
    };
    for (const Control& control : controls) {
        QCOMPARE(control.edit->geometry(), control.geometry);
        QCOMPARE(control.edit->text(), control.text);
        QCOMPARE(control.edit->isReadOnly(), control.readOnly);
        QCOMPARE(control.edit->focusPolicy(), Qt::StrongFocus);
        const QPalette palette = control.edit->palette();
        QCOMPARE(palette.color(QPalette::Base) == palette.color(QPalette::Button),
                 control.readOnly);
    }

    QCOMPARE(QApplication::focusWidget(), window->txtDec);
    QCOMPARE(window->txtDec->selectedText(), QStringLiteral("txtDec"));
    QVERIFY(!QFile::exists(settingsPath_));  // opening saves nothing

    // Tab order: txtDec, txtHex, txtBin, txtDec again.
    for (QLineEdit* next : {window->txtHex, window->txtBin, window->txtDec}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void ValueWindowTest::designedPosition() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    if (!InsideOneScreen(FrameAt(kDesignedPosition, *window)))
        QSKIP("the designed place does not fit on this screen");
    QCOMPARE(window->pos(), kDesignedPosition);
}

// Run on the platform's single 800 x 800 screen, which the designed place
// overlaps at its right edge.
void ValueWindowTest::designedPositionOnSmallScreen() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    if (InsideOneScreen(FrameAt(kDesignedPosition, *window)))
        QSKIP("the designed place fits on this screen");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    QCOMPARE(window->pos(),
             QPoint(std::min(kDesignedPosition.x(), area.right() + 1 - frame.width()),
                    std::min(kDesignedPosition.y(), area.bottom() + 1 - frame.height())));
    QVERIFY(InsideOneScreen(window->frameGeometry()));
}

void ValueWindowTest::selectsWholeTextOnFocusOtherThanByMouse() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    window->txtDec->setText(QStringLiteral("0.5"));
    window->txtHex->setSelection(0, 2);

    QTest::keyClick(window->txtDec, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->txtHex);
    QCOMPARE(window->txtHex->selectedText(), QStringLiteral("0x4000"));

    QTest::mouseClick(window->txtBin, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(QApplication::focusWidget(), window->txtBin);
    QVERIFY(!window->txtBin->hasSelectedText());

    QTest::keyClick(window->txtBin, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window->txtHex);
    QCOMPARE(window->txtHex->selectedText(), QStringLiteral("0x4000"));

    window->txtDec->setFocus();
    QCOMPARE(window->txtDec->selectedText(), QStringLiteral("0.5"));
}

void ValueWindowTest::closeAndRestartRestoresTrimmedTextAndPosition() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    window->txtDec->setText(QStringLiteral(" 0.1\t"));
    window->move(300, 200);
    QCOMPARE(window->pos(), QPoint(300, 200));
    window->Close();
    QVERIFY(!window->isVisible());
    QVERIFY(Settings().contains("txtDec_Text=0.1\n"));

    EndProgram();
    StartProgram();
    SetMode(Truncation);
    TformOnly* reopened = OpenValueWindow();
    QVERIFY(reopened != nullptr);
    QCOMPARE(reopened->pos(), QPoint(300, 200));
    QCOMPARE(reopened->txtDec->text(), QStringLiteral("0.1"));
    QCOMPARE(reopened->txtHex->text(), QStringLiteral("0x0CCC"));
    QCOMPARE(reopened->txtBin->text(), QStringLiteral("0000110011001100"));
    QCOMPARE(reopened->txtDec->selectedText(), QStringLiteral("0.1"));
}

void ValueWindowTest::emptyTextIsKept() {
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    window->txtDec->setText(QStringLiteral("0.5"));
    window->txtDec->clear();
    window->Close();

    TformOnly* next = OpenValueWindow();
    QVERIFY(next != nullptr);
    QCOMPARE(next->txtDec->text(), QString());
    QCOMPARE(next->txtHex->text(), kDesignedHex);
    QCOMPARE(next->txtBin->text(), kDesignedBin);
}

void ValueWindowTest::restoredText_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");

    QTest::newRow("number") << QByteArray("txtDec_Text=0.5") << "0.5"
                            << "0x4000";
    QTest::newRow("controls and blanks at both ends")
        << QByteArray("txtDec_Text=\x01\x1f -0.5\x7f") << "-0.5"
        << "0xC000";
    QTest::newRow("key in other case") << QByteArray("TXTDEC_TEXT=0.5") << "0.5"
                                       << "0x4000";
    QTest::newRow("empty") << QByteArray("txtDec_Text=") << "" << kDesignedHex;
    QTest::newRow("lone minus") << QByteArray("txtDec_Text=-") << "-" << kDesignedHex;
    QTest::newRow("designed text") << QByteArray("txtDec_Text=txtDec") << "txtDec" << kDesignedHex;
    QTest::newRow("not a number") << QByteArray("txtDec_Text=0,5") << "0,5" << kDesignedHex;
    QTest::newRow("Cyrillic") << QByteArray("txtDec_Text=ноль") << "ноль" << kDesignedHex;
    QTest::newRow("backslash and line break")
        << QByteArray("txtDec_Text=a\\\\b\\nc") << "a\\b\nc" << kDesignedHex;
    QTest::newRow("missing key") << QByteArray("Other=0.5") << "txtDec" << kDesignedHex;
    QTest::newRow("not UTF-8") << QByteArray("txtDec_Text=0.5\xff") << "txtDec" << kDesignedHex;
}

void ValueWindowTest::restoredText() {
    QFETCH(QByteArray, section);
    QFETCH(QString, text);
    QFETCH(QString, hex);
    WriteSettings("[TformOnly]\r\n" + section + "\r\n");
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->txtDec->text(), text);
    QCOMPARE(window->txtHex->text(), hex);
    QCOMPARE(window->txtDec->selectedText(), text);

    // Written back as it was read.
    window->Close();
    TformOnly* next = OpenValueWindow();
    QVERIFY(next != nullptr);
    QCOMPARE(next->txtDec->text(), text);
}

void ValueWindowTest::storedPositionNeedsSameDensity_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("same density") << QByteArray("Position=300,200\nPixelsPerInch=96")
                                  << QPoint(300, 200);
    QTest::newRow("other density")
        << QByteArray("Position=300,200\nPixelsPerInch=144") << kDesignedPosition;
    QTest::newRow("on the denser screen")
        << QByteArray("Position=2000,100\nPixelsPerInch=144") << QPoint(2000, 100);
    QTest::newRow("density missing") << QByteArray("Position=300,200") << kDesignedPosition;
    QTest::newRow("density not a number")
        << QByteArray("Position=300,200\nPixelsPerInch=high") << kDesignedPosition;
    QTest::newRow("position not two numbers")
        << QByteArray("Position=300\nPixelsPerInch=96") << kDesignedPosition;
    // A tool window has no taskbar button to bring it back.
    QTest::newRow("stored minimized opens normal")
        << QByteArray("Position=300,200\nPixelsPerInch=96\nShowState=minimized")
        << QPoint(300, 200);
    QTest::newRow("coordinate out of range")
        << QByteArray("Position=3000000000,200\nPixelsPerInch=96") << kDesignedPosition;
}

void ValueWindowTest::storedPositionNeedsSameDensity() {
    QFETCH(QByteArray, section);
    QFETCH(QPoint, position);
    WriteSettings("[TformOnly]\n" + section + "\n");
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->pos(), position);
    QVERIFY(window->windowState() == Qt::WindowNoState);
    QVERIFY(window->isVisible());
}

void ValueWindowTest::windowOutsideScreensMovedIntoView_data() {
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("corner");      // of the nearest place on a screen
    QTest::addColumn<QPoint>("frameUnits");  // frame sizes to take off the corner

    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    const QRect primary = screens[0]->availableGeometry();
    const QRect second = screens[1]->availableGeometry();
    QCOMPARE(second.left(), primary.right() + 1);

    QTest::newRow("already inside") << QPoint(300, 200) << QPoint(300, 200) << QPoint(0, 0);
    QTest::newRow("left of every screen") << QPoint(-500, 300) << QPoint(0, 300) << QPoint(0, 0);
    QTest::newRow("above") << QPoint(926, -40) << QPoint(926, 0) << QPoint(0, 0);
    QTest::newRow("below every screen")
        << QPoint(926, 5000) << QPoint(926, primary.bottom() + 1) << QPoint(0, 1);
    QTest::newRow("across the primary's right edge: onto the second")
        << QPoint(primary.right() - 20, 100) << QPoint(second.left(), 100) << QPoint(0, 0);
    QTest::newRow("beyond the second screen")
        << QPoint(9000, 300) << QPoint(second.right() + 1, 300) << QPoint(1, 0);
    QTest::newRow("below the second screen")
        << QPoint(second.right() - 200, 1500) << QPoint(second.right() - 200, second.bottom() + 1)
        << QPoint(0, 1);
}

void ValueWindowTest::windowOutsideScreensMovedIntoView() {
    QFETCH(QPoint, stored);
    QFETCH(QPoint, corner);
    QFETCH(QPoint, frameUnits);
    WriteSettings(QStringLiteral("[TformOnly]\nPosition=%1,%2\nPixelsPerInch=96\n")
                      .arg(stored.x())
                      .arg(stored.y())
                      .toUtf8());
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    const QRect frame = window->frameGeometry();
    QVERIFY(frame.width() > window->width());  // the frame is counted
    QCOMPARE(window->pos(),
             corner - QPoint(frameUnits.x() * frame.width(), frameUnits.y() * frame.height()));
    QVERIFY(InsideOneScreen(frame));
}

void ValueWindowTest::frameKnownOnlyWhenShownKeptOnScreenWithoutDrift_data() {
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("frame");  // where the frame's top-left corner ends up

    const QRect primary = QGuiApplication::screens().value(0)->availableGeometry();
    QTest::newRow("inside") << QPoint(300, 200) << QPoint(300, 200);
    QTest::newRow("title bar above the screen") << QPoint(100, -500) << QPoint(100, 0);
    QTest::newRow("title bar just above the screen") << QPoint(500, -10) << QPoint(500, 0);
    QTest::newRow("partly off the left edge") << QPoint(-50, 300) << QPoint(0, 300);
    QTest::newRow("below the screen")
        << QPoint(926, 5000) << QPoint(926, primary.bottom() + 1 - (71 + 27 + 3));
}

// As on X11: a window's frame is known only once it is on the screen, and
// the Value window's frame differs from the main window's, which serves as
// the guess before.
void ValueWindowTest::frameKnownOnlyWhenShownKeptOnScreenWithoutDrift() {
    QFETCH(QPoint, stored);
    QFETCH(QPoint, frame);
    const QMargins toolFrame(3, 27, 3, 3);
    WindowFrames::setMarginsSource([toolFrame](const QWidget& window) {
        if (!window.isVisible()) return QMargins();
        return window.windowType() == Qt::Tool ? toolFrame : QMargins(1, 20, 1, 1);
    });
    WriteSettings(QStringLiteral("[TformOnly]\nPosition=%1,%2\nPixelsPerInch=96\n")
                      .arg(stored.x())
                      .arg(stored.y())
                      .toUtf8());
    const QByteArray expected =
        QStringLiteral("Position=%1,%2\n").arg(frame.x()).arg(frame.y()).toUtf8();
    for (int opening = 1; opening <= 3; ++opening) {
        TformOnly* window = OpenValueWindow();
        QVERIFY(window != nullptr);
        QTRY_COMPARE(WindowFrames::Geometry(*window),
                     QRect(frame, QSize(128, 71).grownBy(toolFrame)));
        QCOMPARE(window->geometry().topLeft(), frame + QPoint(toolFrame.left(), toolFrame.top()));
        window->Close();
        QVERIFY2(Settings().contains(expected), Settings().constData());
        if (opening == 2) {
            EndProgram();
            StartProgram();
        }
    }
}

void ValueWindowTest::lastSaveWins() {
    TformOnly* first = OpenValueWindow();
    TformOnly* second = OpenValueWindow();
    QVERIFY(first != nullptr && second != nullptr);
    first->txtDec->setText(QStringLiteral("0.1"));
    first->move(100, 100);
    second->txtDec->setText(QStringLiteral("0.2"));
    second->move(200, 150);
    first->Close();
    second->Close();

    TformOnly* third = OpenValueWindow();
    QVERIFY(third != nullptr);
    QCOMPARE(third->txtDec->text(), QStringLiteral("0.2"));
    QCOMPARE(third->txtHex->text(), QStringLiteral("0x199A"));
    QCOMPARE(third->pos(), QPoint(200, 150));
}

void ValueWindowTest::windowsOpenAtEndLeaveOldestOnesState() {
    // The oldest is closed (and saved) first; it must save nothing at the end.
    TformOnly* closed = OpenValueWindow();
    QVERIFY(closed != nullptr);
    closed->txtDec->setText(QStringLiteral("0.9"));
    closed->Close();
    TformOnly* older = OpenValueWindow();
    TformOnly* newer = OpenValueWindow();
    QVERIFY(older != nullptr && newer != nullptr);
    older->txtDec->setText(QStringLiteral("0.3"));
    older->move(100, 120);
    newer->txtDec->setText(QStringLiteral("0.4"));
    newer->move(400, 420);

    EndProgram();
    StartProgram();
    TformOnly* reopened = OpenValueWindow();
    QVERIFY(reopened != nullptr);
    QCOMPARE(reopened->txtDec->text(), QStringLiteral("0.3"));
    QCOMPARE(reopened->pos(), QPoint(100, 120));
}

void ValueWindowTest::threePressesDestroyedNewestFirst() {
    QStringList destroyed;
    std::vector<QPointer<TformOnly>> windows;
    for (const char* name : {"first", "second", "third"}) {
        TformOnly* window = OpenValueWindow();
        QVERIFY(window != nullptr);
        windows.emplace_back(window);
        connect(window, &TForm::OnDestroy, [&destroyed, name] { destroyed << name; });
    }
    connect(mainForm, &TForm::OnDestroy, [&destroyed] { destroyed << "main"; });
    QCOMPARE(formOnly, windows[2].data());

    windows[0]->Close();  // only hidden
    QVERIFY(!windows[0].isNull());
    QVERIFY(!windows[0]->isVisible());
    QVERIFY(!Application->Terminated());

    application_->DestroyForms();
    QCOMPARE(destroyed, QStringList({"third", "second", "first", "main"}));
    for (const QPointer<TformOnly>& window : windows) QVERIFY(window.isNull());
    mainForm = nullptr;
    formOnly = nullptr;
}

void ValueWindowTest::malformedSettingsReadAsDefaultsAndKeptOnSave() {
    const QByteArray original =
        "\xEF\xBB\xBFno section line\r\n"
        "[Other]\r\n"
        "Position=1,2\r\n"
        "; a comment\r\n"
        "[TformOnly]\r\n"
        "Position=abc\r\n"
        "ShowState=sideways\r\n"
        "Extra=1\r\n"
        "\x00\xff binary\r\n"
        "\r\n"
        "[Last]\r\n"
        "txtDec_Text=0.7\r\n";
    WriteSettings(original);
    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->pos(), kDesignedPosition);
    QCOMPARE(window->txtDec->text(), QStringLiteral("txtDec"));
    QVERIFY(window->windowState() == Qt::WindowNoState);

    window->txtDec->setText(QStringLiteral("0.5"));
    window->Close();
    const QByteArray expected =
        "\xEF\xBB\xBFno section line\r\n"
        "[Other]\r\n"
        "Position=1,2\r\n"
        "; a comment\r\n"
        "[TformOnly]\r\n"
        "Position=926,658\r\n"
        "ShowState=normal\r\n"
        "Extra=1\r\n"
        "PixelsPerInch=96\r\n"
        "txtDec_Text=0.5\r\n"
        "\x00\xff binary\r\n"
        "\r\n"
        "[Last]\r\n"
        "txtDec_Text=0.7\r\n";
    QCOMPARE(Settings(), expected);
}

void ValueWindowTest::unwritableSettingsFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("its folder is a regular file") << "file";
    QTest::newRow("it is a folder") << "folder";
    // Neither read (a pipe would block the window, a device never end) nor
    // saved over.
    QTest::newRow("it is a pipe") << "pipe";
    QTest::newRow("a link to /dev/zero") << "zero";
    QTest::newRow("larger than 1 MiB") << "large";
}

void ValueWindowTest::unwritableSettingsFile() {
    QFETCH(QString, kind);
    QString path = folder_.filePath("special.ini");
    QByteArray large;
    if (kind == QStringLiteral("file")) {
        settingsPath_ = folder_.filePath("plain");
        WriteSettings("not a folder");
        path = folder_.filePath("plain/veltral.ini");
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QStringLiteral("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QStringLiteral("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        large = "[TformOnly]\ntxtDec_Text=0.7\n" + QByteArray((1 << 20) - 20, ';') + "\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(large), large.size());
    }
    TFormStorage::SetIniFileName(path);

    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->txtDec->text(), QStringLiteral("txtDec"));  // read as no settings
    window->txtDec->setText(QStringLiteral("0.5"));
    window->Close();
    QVERIFY(!window->isVisible());

    QCOMPARE(boxes_.size(), std::size_t(1));
    QCOMPARE(boxes_[0].icon, MessageIcon::Stop);
    QCOMPARE(boxes_[0].caption, TApplication::Title());
    QVERIFY2(boxes_[0].text.contains(QDir::toNativeSeparators(path)), qPrintable(boxes_[0].text));

    // Reported once: the window does not try again when it is destroyed.
    EndProgram();
    QCOMPARE(boxes_.size(), std::size_t(1));
    boxes_.clear();
    const QFileInfo left(path);
    if (kind == QStringLiteral("file")) {
        QCOMPARE(Settings(), QByteArray("not a folder"));
        QFile::remove(settingsPath_);
    } else if (kind == QStringLiteral("pipe")) {
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    } else if (kind == QStringLiteral("zero")) {
        QCOMPARE(left.symLinkTarget(), QStringLiteral("/dev/zero"));
    } else if (kind == QStringLiteral("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == large);
    }
    if (kind != QStringLiteral("file")) {
        QVERIFY(QFile::remove(path) || QDir(path).removeRecursively());
    }
    settingsPath_ = folder_.filePath("veltral.ini");
}

void ValueWindowTest::defaultSettingsFileInUsersConfigFolder() {
    const QString configFolder = folder_.filePath("home/.config/missing");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder));
    const QString applicationName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("veltral"));
    TFormStorage::SetIniFileName(QString());
    const QString expected = configFolder + QStringLiteral("/veltral.ini");
    QCOMPARE(TFormStorage::IniFileName(), expected);

    TformOnly* window = OpenValueWindow();
    QVERIFY(window != nullptr);
    window->txtDec->setText(QStringLiteral("0.5"));
    window->Close();
    QFile file(expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY2(content.startsWith("[TformOnly]\n") && content.contains("\ntxtDec_Text=0.5\n"),
             content.constData());

    QCoreApplication::setApplicationName(applicationName);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.filePath("config")));
}

QTEST_MAIN(ValueWindowTest)
#include "value_window_test.moc"
