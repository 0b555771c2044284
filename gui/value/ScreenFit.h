// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner to move `frame` to so that it lies wholly inside one of
// `areas`: its own when it already does (or when there are no areas),
// otherwise the nearest such corner over all areas. A frame wider or higher
// than an area is aligned with that area's left or top edge, so that its
// title bar stays in view.
QPoint NearestFittingPosition(const QRect& frame, const QList<QRect>& areas);

// Moves the top-level `window`, about to be shown, so that its frame lies
// wholly inside the available area of one screen (see
// NearestFittingPosition), the frame as far as it is known (see
// WindowFrames::Margins). Once the window is framed on the screen, its real
// frame is put at the place chosen, or at the nearest place to it that fits,
// so the title bar never ends up off the screen.
void KeepOnScreen(QWidget& window);
