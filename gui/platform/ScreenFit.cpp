// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ScreenFit.h"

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

// The area that holds `point`, else the one nearest to it.
QRect AreaOf(QPoint point, const QList<QRect>& areas) {
    QRect best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : areas) {
        if (area.contains(point)) return area;
        const qint64 dx = std::clamp(point.x(), area.left(), area.right()) - point.x();
        const qint64 dy = std::clamp(point.y(), area.top(), area.bottom()) - point.y();
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = area;
        }
    }
    return best;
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

QPoint BesidePosition(const QRect& frame, const QRect& other, const QList<QRect>& areas) {
    const QRect right(QPoint(other.right() + 1, other.top()), frame.size());
    if (areas.isEmpty()) return right.topLeft();
    const QRect area = AreaOf(other.center(), areas);
    if (area.contains(right)) return right.topLeft();
    const QRect left(QPoint(other.left() - frame.width(), other.top()), frame.size());
    if (area.contains(left)) return left.topLeft();
    return NearestFittingPosition(right, {area});
}

QSize FittingSize(QSize wanted, QMargins frame, const QRect& area) {
    return QSize(
        std::max(1, std::min(wanted.width(), area.width() - frame.left() - frame.right())),
        std::max(1, std::min(wanted.height(), area.height() - frame.top() - frame.bottom())));
}

void PlaceBeside(QWidget& window, const QWidget& other, QSize wanted) {
    const QList<QRect> areas = AvailableAreas();
    const QRect beside = WindowFrames::Geometry(other);
    if (!areas.isEmpty()) {
        window.resize(
            FittingSize(wanted, WindowFrames::Margins(window), AreaOf(beside.center(), areas)));
    }
    const QRect frame = WindowFrames::Geometry(window);
    WindowFrames::MoveTo(window, BesidePosition(frame, beside, areas));
    KeepOnScreen(window);
}
