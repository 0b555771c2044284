// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grid/CutTextTip.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

void ShowTextIfCut(const QHelpEvent& event, QWidget* widget, const QRect& textArea,
                   const QString& text) {
    if (!text.isEmpty() && widget->fontMetrics().horizontalAdvance(text) > textArea.width()) {
        QToolTip::showText(event.globalPos(), text, widget, textArea);
    } else {
        QToolTip::hideText();
    }
}
