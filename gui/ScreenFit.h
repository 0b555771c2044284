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

// Moves the top-level `window`, shown or about to be shown, so that its frame
// lies wholly inside the available area of one screen (see
// NearestFittingPosition). Before the window is first shown its frame is
// taken as its size plus the frame margins its native window reports.
void KeepOnScreen(QWidget& window);
