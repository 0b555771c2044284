// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "value/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "platform/WindowFrame.h"

namespace {

// The coordinate nearest to `position` at which a span of `length` lies
// within [first, first + room).
int NearestInside(int position, int length, int first, int room) {
    if (length >= room) return first;
    return std::clamp(position, first, first + room - length);
}

QList<QRect> AvailableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

}  // namespace

QPoint NearestFittingPosition(const QRect& frame, const QList<QRect>& areas) {
    QPoint best = frame.topLeft();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : areas) {
        if (area.contains(frame)) return frame.topLeft();
        const QPoint corner(NearestInside(frame.x(), frame.width(), area.x(), area.width()),
                            NearestInside(frame.y(), frame.height(), area.y(), area.height()));
        const qint64 dx = corner.x() - frame.x();
        const qint64 dy = corner.y() - frame.y();
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = corner;
        }
    }
    return best;
}

void KeepOnScreen(QWidget& window) {
    const QRect frame = WindowFrames::Geometry(window);
    const QPoint place = NearestFittingPosition(frame, AvailableAreas());
    if (place != frame.topLeft()) WindowFrames::MoveTo(window, place);
    // The frame guessed so far may differ from the one the window manager
    // draws: the real frame goes to the same place, or the nearest that fits.
    // The watcher lives in the window, so the reference stays valid.
    WindowFrames::WhenFramed(window, [&window, place] {
        if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        const QRect framed = WindowFrames::Geometry(window);
        const QPoint fitted = NearestFittingPosition(QRect(place, framed.size()), AvailableAreas());
        if (fitted != framed.topLeft()) WindowFrames::MoveTo(window, fitted);
    });
}
