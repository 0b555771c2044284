// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>
#include <chrono>
#include <functional>

class QLabel;
class QProgressBar;

// How far a long load has come, on a panel over the window, in the window's
// font and colours. The load runs inside its handler (its worker threads
// live inside the engine), so no event is taken meanwhile: the panel is
// drawn at once, each time it changes, and nothing else of the window can
// be used until the load ends. It appears only once the load has run for
// kShownAfter.
class LoadProgress : public QFrame {
    Q_OBJECT

  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kShownAfter{500};
    static constexpr std::chrono::milliseconds kRedrawInterval{50};

    // Hidden over `window` until a load has run kShownAfter.
    explicit LoadProgress(QWidget* window, Clock clock = std::chrono::steady_clock::now);

    // The clock that times loads (tests set their own).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // A load begins: the time starts.
    void Begin();
    // The part of the load done, 0 to 1: shows the panel once the load has
    // run kShownAfter, and redraws it at most every kRedrawInterval.
    void Report(double part);
    // The load is over (whether or not it succeeded): the panel goes.
    void Finish();

    // The percent shown; -1 while the panel has not shown in this load.
    int ShownPercent() const;
    // The loads that showed the panel so far.
    int TimesShown() const { return timesShown_; }

  private:
    Clock clock_;
    QLabel* label_;
    QProgressBar* bar_;
    std::chrono::steady_clock::time_point started_{};
    std::chrono::steady_clock::time_point drawn_{};
    bool running_ = false;
    bool shown_ = false;
    int timesShown_ = 0;
};
