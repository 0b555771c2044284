// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main/LoadProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

LoadProgress::LoadProgress(QWidget* window, Clock clock)
    : QFrame(window),
      clock_(std::move(clock)),
      label_(new QLabel(QStringLiteral("Загрузка файла..."), this)),
      bar_(new QProgressBar(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(6);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    const int width = window->width() * 3 / 5;
    const int height = sizeHint().height();
    setGeometry((window->width() - width) / 2, (window->height() - height) / 2, width, height);
    hide();
}

void LoadProgress::Begin() {
    running_ = true;
    shown_ = false;
    started_ = clock_();
}

void LoadProgress::Report(double part) {
    if (!running_) return;
    const auto now = clock_();
    if (!shown_) {
        if (now - started_ < kShownAfter) return;
        shown_ = true;
        ++timesShown_;
        raise();
        show();
    } else if (now - drawn_ < kRedrawInterval && part < 1.0) {
        return;
    }
    drawn_ = now;
    bar_->setValue(static_cast<int>(std::floor(std::clamp(part, 0.0, 1.0) * 100.0)));
    // Drawn now: the handler takes no events until the load is over.
    repaint();
}

void LoadProgress::Finish() {
    running_ = false;
    hide();
}

int LoadProgress::ShownPercent() const { return shown_ ? bar_->value() : -1; }
