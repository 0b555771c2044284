// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

class QMimeData;

// The file that a drag (from a file manager) carries: the full path of its
// one local file or folder; nullopt when it carries no file name, several,
// or one that is not on this machine.
std::optional<QString> DroppedFileName(const QMimeData* data);
