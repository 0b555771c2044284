// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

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

// The top-left corner for `frame` (the frame a window will have) beside
// `other` (another window's frame), their tops level: past `other`'s right
// edge when it fits whole there on the area of `areas` that holds
// `other`'s centre (else the nearest area), before its left edge when it
// fits there instead, and otherwise the place nearest to the right that
// fits (NearestFittingPosition on that area).
QPoint BesidePosition(const QRect& frame, const QRect& other, const QList<QRect>& areas);

// The largest size up to `wanted` of a client area whose frame, `frame`
// wide, fits `area`; at least 1 x 1.
QSize FittingSize(QSize wanted, QMargins frame, const QRect& area);

// Gives the top-level `window`, about to be shown, a client area of
// `wanted` or as much of it as fits the available area of the screen of
// `other` (a shown window), puts its frame beside `other`'s
// (BesidePosition), both frames as far as they are known
// (WindowFrames::Margins), and keeps it on the screen (KeepOnScreen).
void PlaceBeside(QWidget& window, const QWidget& other, QSize wanted);
