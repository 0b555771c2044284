// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

#include "MessageBoxes.h"
#include "files/file_name.h"

namespace {

std::function<std::optional<QString>(const FileDialogRequest&)>& Responder() {
    static std::function<std::optional<QString>(const FileDialogRequest&)> responder;
    return responder;
}

QString Suffix(const QString& defaultExt) {
    QString suffix = defaultExt;
    suffix.remove(QRegularExpression(QStringLiteral("^\\**\\.")));
    return suffix;
}

std::optional<QString> AskUser(const FileDialogRequest& request) {
    QFileDialog dialog(request.owner);
    const bool save = request.kind == DialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.options.testFlag(DialogOption::FileMustExist)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    dialog.setNameFilters(FileDialogs::NameFilters(request.filter));
    // The open dialog adds its extension only to names that do not exist
    // (FileDialogs::OpenedName), which Qt's own suffix rule does not know.
    if (save) dialog.setDefaultSuffix(Suffix(request.defaultExt));
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     !request.options.testFlag(DialogOption::OverwritePrompt));
    if (!request.initialDir.isEmpty()) dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty()) {
        const QFileInfo preset(request.fileName);
        if (preset.isAbsolute()) dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
    }
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().constFirst();
        if (!request.options.testFlag(DialogOption::PathMustExist) ||
            QFileInfo(chosen).absoluteDir().exists()) {
            return chosen;
        }
        MessageBoxes::show(&dialog, MessageIcon::Warning, dialog.windowTitle(),
                           QStringLiteral("Папка не найдена: ") +
                               QDir::toNativeSeparators(QFileInfo(chosen).absolutePath()));
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> FileDialogs::ask(const FileDialogRequest& request) {
    if (const auto& responder = Responder()) return responder(request);
    return AskUser(request);
}

void FileDialogs::setResponder(
    std::function<std::optional<QString>(const FileDialogRequest&)> responder) {
    Responder() = std::move(responder);
}

QString FileDialogs::OpenedName(const QString& typed, const QString& defaultExt) {
    const QString suffix = Suffix(defaultExt);
    if (suffix.isEmpty() || typed.isEmpty() || QFileInfo::exists(typed)) return typed;
    const std::string local = typed.toStdString();
    if (veltral::WithoutExtension(local).size() != local.size()) return typed;
    return typed + u'.' + suffix;
}

QStringList FileDialogs::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
        pattern.replace(u';', u' ');
        const QString& description = parts[i];
        if (description.contains(u'(' + parts[i + 1] + u')')) {
            filters << description;
        } else {
            filters << description + QStringLiteral(" (") + pattern + u')';
        }
    }
    return filters;
}

TFileDialog::TFileDialog(DialogKind kind, QWidget* owner)
    : QObject(owner), kind_(kind), owner_(owner) {}

bool TFileDialog::Execute() {
    const std::optional<QString> chosen = FileDialogs::ask(
        FileDialogRequest{owner_, kind_, InitialDir, FileName, Filter, DefaultExt, Options});
    if (!chosen) return false;
    FileName = kind_ == DialogKind::Open ? FileDialogs::OpenedName(*chosen, DefaultExt) : *chosen;
    // As the dialogs of the system the program was designed for do, the next
    // dialog starts where this one ended (the open dialog starts in the
    // current directory). A folder that does not exist leaves it as it was.
    QDir::setCurrent(QFileInfo(FileName).absolutePath());
    return true;
}
