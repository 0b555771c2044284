// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "progress_line.h"

#include <cstdio>
#include <ostream>

namespace veltral::cli {

ProgressLine::ProgressLine(std::ostream& out, bool terminal, std::int64_t totalBytes,
                           std::uint64_t threshold, Clock clock)
    : out_(out),
      terminal_(terminal),
      totalBytes_(totalBytes),
      threshold_(threshold),
      clock_(std::move(clock)) {}

ProgressLine::~ProgressLine() { finish(); }

bool ProgressLine::Wanted(bool terminal, std::int64_t totalBytes, std::uint64_t bytesRead,
                          std::uint64_t threshold) noexcept {
    if (!terminal) return false;
    if (totalBytes >= 0) return static_cast<std::uint64_t>(totalBytes) > threshold;
    return bytesRead > threshold;
}

void ProgressLine::redraw(std::uint64_t bytesRead) {
    lastBytes_ = bytesRead;
    if (!Wanted(terminal_, totalBytes_, bytesRead, threshold_)) return;
    const auto now = clock_();
    if (drawn_ && now - lastDrawn_ < kRedrawInterval) return;
    char text[96];
    const double mebibytes = static_cast<double>(bytesRead) / (1 << 20);
    if (totalBytes_ > 0) {
        const double percent =
            100.0 * static_cast<double>(bytesRead) / static_cast<double>(totalBytes_);
        std::snprintf(text, sizeof text, "\rveltral-convert: %.1f MiB read (%.0f%%)\033[K",
                      mebibytes, percent);
    } else {
        std::snprintf(text, sizeof text, "\rveltral-convert: %.1f MiB read\033[K", mebibytes);
    }
    out_ << text << std::flush;
    drawn_ = true;
    lastDrawn_ = now;
}

void ProgressLine::finish() {
    if (!drawn_) return;
    out_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

}  // namespace veltral::cli
