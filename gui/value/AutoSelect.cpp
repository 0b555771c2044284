// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "value/AutoSelect.h"

#include <QFocusEvent>
#include <QLineEdit>

AutoSelect::AutoSelect(QLineEdit* edit) : QObject(edit), edit_(edit) {}

void AutoSelect::Install(QLineEdit* edit) { edit->installEventFilter(new AutoSelect(edit)); }

bool AutoSelect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            edit_->selectAll();
        }
    }
    return false;
}
