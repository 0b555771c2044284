// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class MessageIcon { Warning, Stop };

// What a message box would show.
struct MessageRequest {
    QWidget* owner;
    MessageIcon icon;
    QString caption;
    QString text;
};

// The program's modal message boxes, each with a single OK button.
class MessageBoxes {
  public:
    // Shows the box modal to `owner` (the active window when null) and returns
    // once it is closed; with a handler set, calls the handler instead.
    static void show(QWidget* owner, MessageIcon icon, const QString& caption, const QString& text);

    // Answers every box from now on instead of the user; an empty function
    // restores the real boxes. For tests, so that no modal box ever waits.
    static void setHandler(std::function<void(const MessageRequest&)> handler);
};
