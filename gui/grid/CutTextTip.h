// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QString>

class QHelpEvent;
class QWidget;

// Answers a tooltip request (`event`, sent to `widget`) over a cell whose
// `text` is drawn from the left of `textArea` and clipped to it: when the
// text is wider than the area (in `widget`'s font), a tooltip shows it
// whole over the cell; otherwise any tooltip goes. The designed widths stay:
// row 10000000 shows "100" in the row-number column, the tooltip the rest.
void ShowTextIfCut(const QHelpEvent& event, QWidget* widget, const QRect& textArea,
                   const QString& text);
