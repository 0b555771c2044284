// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace {

std::function<void(const MessageRequest&)>& Handler() {
    static std::function<void(const MessageRequest&)> handler;
    return handler;
}

}  // namespace

void MessageBoxes::show(QWidget* owner, MessageIcon icon, const QString& caption,
                        const QString& text) {
    if (const auto& handler = Handler()) {
        handler(MessageRequest{owner, icon, caption, text});
        return;
    }
    if (owner == nullptr) owner = QApplication::activeWindow();
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                    caption, text, QMessageBox::Ok, owner);
    // Texts quote file names and tokens: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MessageBoxes::setHandler(std::function<void(const MessageRequest&)> handler) {
    Handler() = std::move(handler);
}
