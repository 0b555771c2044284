// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// Options of the file dialogs.
enum class DialogOption {
    OverwritePrompt = 0x01,     // ask before replacing an existing file
    HideReadOnly = 0x02,        // no read-only check box
    ExtensionDifferent = 0x04,  // the typed extension may differ from DefaultExt
    PathMustExist = 0x08,       // only names in an existing folder are accepted
    FileMustExist = 0x10,       // only existing files are accepted
    EnableSizing = 0x20,        // the dialog can be resized
};
Q_DECLARE_FLAGS(DialogOptions, DialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogOptions)

enum class DialogKind { Open, Save };

// What a file dialog would show.
struct FileDialogRequest {
    QWidget* owner;
    DialogKind kind;
    QString initialDir;
    QString fileName;  // preset name
    QString filter;    // "description|pattern|description|pattern"
    QString defaultExt;
    DialogOptions options;
};

// The modal file dialog behind TOpenDialog and TSaveDialog.
class FileDialogs {
  public:
    // The chosen full path, or nullopt when the user cancels.
    static std::optional<QString> ask(const FileDialogRequest& request);

    // Answers every dialog from now on instead of the user (nullopt is
    // Cancel); an empty function restores the real dialogs. For tests.
    static void setResponder(
        std::function<std::optional<QString>(const FileDialogRequest&)> responder);

    // The file that the open dialog opens for the name `typed`: the name
    // itself when a file or folder of that name exists or its last component
    // has an extension (see veltral::WithoutExtension), otherwise the name
    // with the extension of `defaultExt` ("*.dat" or ".dat" or "dat") added.
    static QString OpenedName(const QString& typed, const QString& defaultExt);

    // The filter "description|pattern|..." as Qt name filters: each
    // description with its pattern in parentheses unless it already names it;
    // "*.*" stands for every name.
    static QStringList NameFilters(const QString& filter);
};

// A file dialog owned by a window, with the settings of its form description.
class TFileDialog : public QObject {
    Q_OBJECT

  public:
    TFileDialog(DialogKind kind, QWidget* owner);

    QString InitialDir;
    QString FileName;  // the full path chosen; kept when the user cancels
    QString Filter;
    QString DefaultExt;
    DialogOptions Options;

    // Shows the dialog; true and FileName set when the user confirms a name.
    // The open dialog adds DefaultExt to a name only when no file of that
    // name exists (FileDialogs::OpenedName). A confirmed name leaves the
    // process's current directory in its folder, so the next dialog starts
    // there; Cancel changes nothing.
    bool Execute();

  private:
    DialogKind kind_;
    QWidget* owner_;
};

class TOpenDialog : public TFileDialog {
    Q_OBJECT

  public:
    explicit TOpenDialog(QWidget* owner) : TFileDialog(DialogKind::Open, owner) {}
};

class TSaveDialog : public TFileDialog {
    Q_OBJECT

  public:
    explicit TSaveDialog(QWidget* owner) : TFileDialog(DialogKind::Save, owner) {}
};
