// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "value/FormStorage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <optional>

#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/WindowFrame.h"
#include "value/SettingsFile.h"

namespace {

const QString kPositionKey = QStringLiteral("Position");
const QString kShowStateKey = QStringLiteral("ShowState");
const QString kPixelsPerInchKey = QStringLiteral("PixelsPerInch");

// Beyond this a stored coordinate is taken as damaged, not as a far monitor.
constexpr int kCoordinateLimit = 1000000;

QString& ConfiguredIniFileName() {
    static QString path;
    return path;
}

QString TextKey(const QLineEdit* edit) { return edit->objectName() + QStringLiteral("_Text"); }

std::optional<int> ParseCoordinate(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -kCoordinateLimit || value > kCoordinateLimit) return std::nullopt;
    return value;
}

std::optional<QPoint> ParsePosition(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QStringList parts = text->split(u',');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> left = ParseCoordinate(parts[0]);
    const std::optional<int> top = ParseCoordinate(parts[1]);
    if (!left || !top) return std::nullopt;
    return QPoint(*left, *top);
}

// The screen's pixels per inch as the user set them: Qt reports a scaled
// screen as 96 logical dots per inch times its device pixel ratio.
int PixelsPerInch(const QScreen& screen) {
    return qRound(screen.logicalDotsPerInch() * screen.devicePixelRatio());
}

const QScreen* ScreenAt(const QPoint& position) {
    const QScreen* screen = QGuiApplication::screenAt(position);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The top-left corner of the window's frame in its normal state.
QPoint NormalPosition(const QWidget& window) {
    const bool normal = (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) == 0;
    const QRect client =
        normal || !window.normalGeometry().isValid() ? window.geometry() : window.normalGeometry();
    const QMargins frame = WindowFrames::Margins(window);
    return client.topLeft() - QPoint(frame.left(), frame.top());
}

QString ShowStateName(Qt::WindowStates state) {
    if (state & Qt::WindowMinimized) return QStringLiteral("minimized");
    if (state & Qt::WindowMaximized) return QStringLiteral("maximized");
    return QStringLiteral("normal");
}

bool IsTrimmed(QChar c) {
    return c.unicode() <= u' ' || c.isSpace() || c.category() == QChar::Other_Control;
}

}  // namespace

TFormStorage::TFormStorage(TForm* form) : QObject(form), form_(form) {
    connect(form, &TForm::OnShow, this, GuardedSlot(this, &TFormStorage::RestoreFormPlacement));
    connect(form, &TForm::OnCloseQuery, this, GuardedSlot(this, &TFormStorage::FormCloseQuery));
    connect(form, &TForm::OnDestroy, this, GuardedSlot(this, &TFormStorage::FormDestroy));
}

void TFormStorage::StoreText(QLineEdit* edit) { edits_.append(edit); }

QString TFormStorage::IniSection() const {
    return QString::fromLatin1(form_->metaObject()->className());
}

QString TFormStorage::IniFileName() {
    const QString& configured = ConfiguredIniFileName();
    return configured.isEmpty() ? DefaultIniFileName() : configured;
}

void TFormStorage::SetIniFileName(const QString& path) { ConfiguredIniFileName() = path; }

QString TFormStorage::DefaultIniFileName() {
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) name = QStringLiteral("veltral");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + name +
           QStringLiteral(".ini");
}

QString TFormStorage::TrimmedText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text[begin])) ++begin;
    while (end > begin && IsTrimmed(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

void TFormStorage::RestoreFormPlacement() {
    const SettingsFile settings = SettingsFile::Read(IniFileName());
    const QString section = IniSection();

    // A position is kept in pixels, so it means the same place only on a
    // screen of the same density.
    const std::optional<QPoint> position = ParsePosition(settings.Value(section, kPositionKey));
    const std::optional<QString> density = settings.Value(section, kPixelsPerInchKey);
    if (position && density) {
        const QScreen* screen = ScreenAt(*position);
        bool ok = false;
        const int pixelsPerInch = density->trimmed().toInt(&ok);
        if (ok && screen != nullptr && PixelsPerInch(*screen) == pixelsPerInch)
            WindowFrames::MoveTo(*form_, *position);
    }
    // A tool window has no taskbar button to bring it back from the
    // minimized state, so a stored "minimized" opens it normal.
    if (settings.Value(section, kShowStateKey) == QStringLiteral("maximized")) {
        form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
    }

    for (QLineEdit* edit : edits_) {
        edit->setText(TrimmedText(settings.Value(section, TextKey(edit)).value_or(edit->text())));
    }
    restored_ = true;
    saved_ = false;
}

void TFormStorage::SaveFormPlacement() {
    saved_ = true;
    SettingsFile settings = SettingsFile::ReadForUpdate(IniFileName());
    const QString section = IniSection();
    const QPoint position = NormalPosition(*form_);
    const QScreen* screen = ScreenAt(position);

    settings.SetValue(section, kPositionKey,
                      QStringLiteral("%1,%2").arg(position.x()).arg(position.y()));
    settings.SetValue(section, kShowStateKey, ShowStateName(form_->windowState()));
    if (screen != nullptr) {
        settings.SetValue(section, kPixelsPerInchKey, QString::number(PixelsPerInch(*screen)));
    }
    for (const QLineEdit* edit : edits_) {
        settings.SetValue(section, TextKey(edit), TrimmedText(edit->text()));
    }
    settings.Write();
}

void TFormStorage::FormCloseQuery() {
    if (restored_) SaveFormPlacement();
}

void TFormStorage::FormDestroy() {
    if (restored_ && !saved_) SaveFormPlacement();
}
