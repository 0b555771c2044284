#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace {

// The coordinate nearest to `position` at which a span of `length` lies
// within [first, first + room).
int NearestInside(int position, int length, int first, int room) {
    if (length >= room) return first;
    return std::clamp(position, first, first + room - length);
}

QRect FrameOf(const QWidget& window) {
    if (window.isVisible()) return window.frameGeometry();
    const QMargins margins =
        window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
    return QRect(window.pos(), window.size().grownBy(margins));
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
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const QRect frame = FrameOf(window);
    const QPoint position = NearestFittingPosition(frame, areas);
    if (position != frame.topLeft()) window.move(position);
}
