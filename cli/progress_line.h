// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace veltral::cli {

// The progress of reading a long input, as one line redrawn on standard
// error: "veltral-convert: 123.4 MiB read (45%)" (the percent only when the
// size is known). Shown only when standard error is a terminal and the input
// is larger than the threshold (or, of unknown size, has passed it); redrawn
// at most four times a second; cleared by finish() or on destruction, so no
// trace of it is left before the messages that follow.
class ProgressLine {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::uint64_t kThreshold = std::uint64_t{64} << 20;  // 64 MiB
    static constexpr std::chrono::milliseconds kRedrawInterval{250};

    // `terminal`: whether `out` is a terminal; nothing is ever written when it
    // is not. `totalBytes`: the input's size, or -1 when unknown (a pipe).
    ProgressLine(std::ostream& out, bool terminal, std::int64_t totalBytes,
                 std::uint64_t threshold = kThreshold,
                 Clock clock = std::chrono::steady_clock::now);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Whether a progress line belongs on the screen after `bytesRead` bytes.
    static bool Wanted(bool terminal, std::int64_t totalBytes, std::uint64_t bytesRead,
                       std::uint64_t threshold) noexcept;

    // Cheap when nothing has changed: call it for every sample.
    void update(std::uint64_t bytesRead) {
        if (terminal_ && bytesRead != lastBytes_) redraw(bytesRead);
    }
    // Clears the line if one is drawn.
    void finish();

  private:
    void redraw(std::uint64_t bytesRead);

    std::ostream& out_;
    bool terminal_;
    std::int64_t totalBytes_;
    std::uint64_t threshold_;
    Clock clock_;
    std::uint64_t lastBytes_ = 0;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDrawn_{};
};

}  // namespace veltral::cli
