// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "Guard.h"

namespace {

std::function<QMargins(const QWidget&)>& Source() {
    static std::function<QMargins(const QWidget&)> source;
    return source;
}

bool HasFrame(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && !window.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

QMargins Reported(const QWidget& window) {
    if (const auto& source = Source()) return source(window);
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// Runs its action at the first exposure of its window, then removes itself.
class FrameWatcher : public QObject {
  public:
    FrameWatcher(QWidget& window, std::function<void()> action)
        : QObject(&window), window_(window), action_(std::move(action)) {
        window.installEventFilter(this);
        if (QWindow* handle = window.windowHandle()) handle->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWindow* handle = window_.windowHandle();
        if (watched == &window_ && event->type() == QEvent::Show && handle != nullptr) {
            // The native window exists from the first show on.
            handle->installEventFilter(this);
        } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed() &&
                   action_) {
            window_.removeEventFilter(this);
            handle->removeEventFilter(this);
            const std::function<void()> action = std::move(action_);
            action_ = nullptr;
            deleteLater();
            Guarded(action);
        }
        return false;
    }

  private:
    QWidget& window_;
    std::function<void()> action_;
};

}  // namespace

QMargins WindowFrames::Margins(const QWidget& window) {
    if (!HasFrame(window)) return {};
    const QMargins own = Reported(window);
    if (!own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || !HasFrame(*other)) continue;
        const QMargins guess = Reported(*other);
        if (!guess.isNull()) return guess;
    }
    return {};
}

QRect WindowFrames::Geometry(const QWidget& window) {
    return window.geometry().marginsAdded(Margins(window));
}

void WindowFrames::MoveTo(QWidget& window, QPoint topLeft) {
    const QMargins margins = Margins(window);
    window.setGeometry(QRect(topLeft + QPoint(margins.left(), margins.top()), window.size()));
}

void WindowFrames::WhenFramed(QWidget& window, std::function<void()> action) {
    const QWindow* handle = window.windowHandle();
    if (window.isVisible() && handle != nullptr && handle->isExposed()) {
        Guarded(action);
        return;
    }
    new FrameWatcher(window, std::move(action));
}

void WindowFrames::setMarginsSource(std::function<QMargins(const QWidget&)> source) {
    Source() = std::move(source);
}
