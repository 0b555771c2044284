// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLineEdit;
class TForm;

// The form-storage component of a window: keeps the window's position, its
// show state and the texts of chosen edits in the settings file between
// runs, in the section named after the window's class.
//
// It restores when the window is shown (before it becomes visible): the
// stored position, applied only when the screen at that position has the
// pixel density stored with it, and the show state; then each stored text,
// trimmed of blanks and control characters at both ends, is written into its
// edit (which fires the edit's change signal when the text differs). From
// then on the window counts as not saved.
// It saves when the window is closed, and when it is destroyed if it has not
// been saved since it was shown: the position and show state under
// "Position" ("left,top" of the frame), "ShowState" ("normal", "minimized",
// "maximized") and "PixelsPerInch", and each text, trimmed, under
// "<edit name>_Text". A save that fails raises SettingsFileError, which the
// window's error box shows; the window still counts as saved, so it is
// reported once.
// A missing, unreadable or malformed settings file reads as no stored state.
class TFormStorage : public QObject {
    Q_OBJECT

  public:
    // Attaches to `form`'s show, close-query and destroy events; `form` owns it.
    explicit TFormStorage(TForm* form);

    // Stores the text of `edit` (a control of the window) under
    // "<edit's object name>_Text".
    void StoreText(QLineEdit* edit);

    // The section: the class name of the window.
    QString IniSection() const;

    void RestoreFormPlacement();
    void SaveFormPlacement();

    // The settings file of every form storage: the one set by
    // SetIniFileName, else DefaultIniFileName().
    static QString IniFileName();
    // An empty path brings back the default. For tests, which must never
    // touch the user's own settings.
    static void SetIniFileName(const QString& path);
    // "<the user's configuration folder>/<application name>.ini": the
    // generic configuration location ($XDG_CONFIG_HOME, else ~/.config on
    // Linux; %LOCALAPPDATA% on Windows), e.g. ~/.config/veltral.ini.
    static QString DefaultIniFileName();

    // `text` without blanks and control characters at either end.
    static QString TrimmedText(const QString& text);

  private:
    void FormCloseQuery();
    void FormDestroy();

    TForm* form_;
    QList<QLineEdit*> edits_;
    bool restored_ = false;  // shown, so it may be saved
    bool saved_ = false;     // since it was shown
};
