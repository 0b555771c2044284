// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <functional>

class QWidget;

// The frame (title bar and border) that the window system draws around a
// top-level window, and placing a window by its frame. On X11 the frame is
// unknown until the window manager has framed the mapped window; until then
// a window is placed with the frame of another window of the program as the
// best guess, and corrected once its own frame is known (WhenFramed).
class WindowFrames {
  public:
    // The frame margins of `window`: the ones the window system reports for
    // it; while it reports none, those of another visible top-level window of
    // the program that has a frame; otherwise none.
    static QMargins Margins(const QWidget& window);

    // The frame's rectangle in screen coordinates: the window's client area
    // grown by Margins().
    static QRect Geometry(const QWidget& window);

    // Moves `window` so that its frame's top-left corner lies at `topLeft`,
    // counting the frame as Margins() gives it now. The client area is placed
    // exactly, shown or not, so a window manager's own notion of the frame
    // never shifts it.
    static void MoveTo(QWidget& window, QPoint topLeft);

    // Runs `action` once, when `window` is next exposed on the screen (the
    // window system has framed it by then), or at once when it is exposed
    // already. Exceptions from `action` go to the error box.
    static void WhenFramed(QWidget& window, std::function<void()> action);

    // Answers, instead of the window system, which frame margins a window
    // has; QMargins() stands for none known. An empty function restores the
    // window system's answer. For tests, which fake a frame.
    static void setMarginsSource(std::function<QMargins(const QWidget&)> source);
};
