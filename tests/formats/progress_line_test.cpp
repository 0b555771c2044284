// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// When the progress line shows, how often it is redrawn, and that it leaves
// no trace.
#include "progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace veltral::cli {
namespace {

using std::chrono::milliseconds;
using Time = std::chrono::steady_clock::time_point;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

TEST(ProgressLine, ShownOnlyOnATerminalForLongInputs) {
    struct Case {
        bool terminal;
        std::int64_t total;
        std::uint64_t read;
        bool wanted;
    };
    const std::int64_t big = 65 * static_cast<std::int64_t>(kMiB);
    const Case cases[] = {
        {false, big, 10 * kMiB, false},  // a pipe or a file: never
        {false, -1, 1000 * kMiB, false},
        {true, big, 0, true},  // a long file: from the start
        {true, 64 * static_cast<std::int64_t>(kMiB), 64 * kMiB, false},  // not larger
        {true, -1, 64 * kMiB, false},  // a pipe: once past the threshold
        {true, -1, 64 * kMiB + 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressLine::Wanted(c.terminal, c.total, c.read, ProgressLine::kThreshold),
                  c.wanted)
            << c.terminal << " " << c.total << " " << c.read;
    }
}

TEST(ProgressLine, NothingWrittenWhenNotATerminal) {
    std::ostringstream out;
    {
        ProgressLine progress(out, false, 1000 * static_cast<std::int64_t>(kMiB));
        for (std::uint64_t read = 0; read <= 1000 * kMiB; read += kMiB) progress.update(read);
        progress.finish();
    }
    EXPECT_EQ(out.str(), "");
}

TEST(ProgressLine, RedrawnAtMostFourTimesASecondAndCleared) {
    std::ostringstream out;
    Time now{};
    {
        ProgressLine progress(out, true, 400 * static_cast<std::int64_t>(kMiB), 64 * kMiB,
                              [&] { return now; });
        progress.update(100 * kMiB);
        EXPECT_EQ(out.str(), "\rveltral-convert: 100.0 MiB read (25%)\033[K");
        now += milliseconds(100);
        progress.update(150 * kMiB);  // too soon: not drawn
        now += milliseconds(200);
        progress.update(200 * kMiB);
        EXPECT_EQ(out.str(),
                  "\rveltral-convert: 100.0 MiB read (25%)\033[K"
                  "\rveltral-convert: 200.0 MiB read (50%)\033[K");
        out.str("");
    }  // destroyed without finish(): still cleared
    EXPECT_EQ(out.str(), "\r\033[K");
}

TEST(ProgressLine, UnknownSizeShowsBytesOnly) {
    std::ostringstream out;
    Time now{};
    ProgressLine progress(out, true, -1, 64 * kMiB, [&] { return now; });
    progress.update(64 * kMiB);
    EXPECT_EQ(out.str(), "");
    progress.update(96 * kMiB);
    EXPECT_EQ(out.str(), "\rveltral-convert: 96.0 MiB read\033[K");
    progress.finish();
    progress.finish();  // cleared once
    EXPECT_EQ(out.str(), "\rveltral-convert: 96.0 MiB read\033[K\r\033[K");
}

}  // namespace
}  // namespace veltral::cli
