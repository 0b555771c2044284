// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QTranslator>
#include <algorithm>

#include "MessageBoxes.h"
#include "WindowFrame.h"

TApplication* Application = nullptr;

namespace {

// The frame of `window` centred on the area that spans all monitors, never
// off its top-left corner.
void MoveToCentre(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect desktop = screen->virtualGeometry();
    const QRect frame = WindowFrames::Geometry(window);
    const QPoint centred(desktop.left() + std::max(0, (desktop.width() - frame.width()) / 2),
                         desktop.top() + std::max(0, (desktop.height() - frame.height()) / 2));
    if (centred != frame.topLeft()) WindowFrames::MoveTo(window, centred);
}

// Centred by its frame as the screen shows it, which on X11 is known only
// once the window manager has framed the window.
void CentreOnDesktop(QWidget& window) {
    MoveToCentre(window);
    WindowFrames::WhenFramed(window, [&window] { MoveToCentre(window); });
}

// Qt's own dialogs keep their state (the file dialog's history, last folder
// and view) in the settings of "QtProject" in the user's configuration
// folder. The program keeps nothing between runs but its own settings file,
// so these settings go to a folder in which no file can be made: Qt then
// keeps them in memory for the run and writes nothing.
void KeepQtSettingsInMemory() {
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
    }
}

}  // namespace

TApplication::TApplication() {
    Application = this;
    KeepQtSettingsInMemory();
    // Only Terminate() ends the program; hiding windows never does.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
    QIcon icon(QStringLiteral(":/icons/veltral-32.png"));
    icon.addFile(QStringLiteral(":/icons/veltral.svg"));
    QApplication::setWindowIcon(icon);
    // Lets the desktop match the window to the installed veltral.desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("veltral"));
    // The program speaks Russian whatever the user's language, and so do
    // Qt's own dialogs where its translations are installed.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

void TApplication::Adopt(TForm* form) { forms_.push_back(form); }

void TApplication::Run() {
    if (TForm* main = MainForm()) {
        CentreOnDesktop(*main);
        main->Show();
    }
    if (!terminated_) {
        running_ = true;
        QApplication::exec();
        running_ = false;
    }
    DestroyForms();
}

void TApplication::Terminate() {
    terminated_ = true;
    if (running_) QCoreApplication::exit(0);
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        TForm* form = forms_.back();
        forms_.pop_back();
        form->hide();
        form->DoDestroy();
        delete form;
    }
}

QString TApplication::ErrorBoxText(const QString& message) {
    // Every character outside ASCII counts as above ".".
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

void TApplication::ShowException(const std::exception& error) {
    ShowException(QString::fromUtf8(error.what()));
}

void TApplication::ShowException(const QString& message) {
    MessageBoxes::show(nullptr, MessageIcon::Stop, Title(), ErrorBoxText(message));
}

QString TApplication::TitleFromFileName(const QString& fileName) {
    QString title = QFileInfo(fileName).fileName();
    title.truncate(title.indexOf(u'.') < 0 ? title.size() : title.indexOf(u'.'));
    return title.left(1) + title.mid(1).toLower();
}

QString TApplication::Title() { return TitleFromFileName(QCoreApplication::applicationFilePath()); }
