// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace veltral {
class FileError;
}

// The texts of the window's warning boxes for files.

// "Невозможно открыть файл. Отказано в доступе." when access is denied;
// otherwise "Невозможно открыть файл. " and the cause: "Файл не найден.",
// "Это папка." or the system's reason.
QString OpenFailureText(const veltral::FileError& error);

// "Невозможно сохранить файл. " and the cause.
QString SaveFailureText(const veltral::FileError& error);
