// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main/FileErrorText.h"

#include <cerrno>

#include "files/file_error.h"

namespace {

using veltral::FileError;

// The system's reason, as a sentence.
QString SystemReason(const FileError& error) {
    QString reason = QString::fromStdString(error.reason()).trimmed();
    if (reason.isEmpty()) reason = QStringLiteral("Ошибка %1").arg(error.code().value());
    reason[0] = reason[0].toUpper();
    if (!reason.endsWith(u'.')) reason += u'.';
    return reason;
}

QString CommonCause(const FileError& error) {
    switch (error.errorCode()) {
        case EACCES:
        case EPERM:
            return QStringLiteral("Отказано в доступе.");
        case EISDIR:
            return QStringLiteral("Это папка.");
        case ENOSPC:
            return QStringLiteral("Недостаточно места на диске.");
        case EROFS:
            return QStringLiteral("Диск доступен только для чтения.");
        default:
            return SystemReason(error);
    }
}

}  // namespace

QString OpenFailureText(const FileError& error) {
    if (error.action() == FileError::Action::Read) {
        return QStringLiteral("Невозможно прочитать файл. ") + CommonCause(error);
    }
    const QString cause =
        error.errorCode() == ENOENT ? QStringLiteral("Файл не найден.") : CommonCause(error);
    return QStringLiteral("Невозможно открыть файл. ") + cause;
}

QString SaveFailureText(const FileError& error) {
    const QString cause =
        error.errorCode() == ENOENT ? QStringLiteral("Папка не найдена.") : CommonCause(error);
    return QStringLiteral("Невозможно сохранить файл. ") + cause;
}
