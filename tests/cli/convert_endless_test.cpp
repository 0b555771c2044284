// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert --decode on input without end, as /dev/zero and
// `tr '\0' G </dev/zero` give it, and on a file of a GiB of NUL bytes:
// every reader stops at the first bytes that no file of its format holds,
// on one thread and on eight, having read little of the input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "convert_tool.h"

namespace veltral::testing {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// What a reader may take before it stops: its blocks, the engine's chunks
// and what the pipe holds.
constexpr std::uint64_t kMostRead = 32 * kMiB;

const char* const kReadFormats[] = {"hex", "bin",     "table", "memh", "memb", "c",
                                    "coe", "coe-fir", "mif",   "ihex", "vhdl", "sv"};
const char* const kThreads[] = {"1", "8"};

// Writing to a pipe whose reader has gone fails with EPIPE instead of
// ending the test.
class IgnoredBrokenPipes {
  public:
    IgnoredBrokenPipes() { old_ = ::signal(SIGPIPE, SIG_IGN); }
    ~IgnoredBrokenPipes() { ::signal(SIGPIPE, old_); }

  private:
    void (*old_)(int) = nullptr;
};

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs veltral-convert in `folder` with `input` as its standard input,
// its output to /dev/null and its errors to a file; calls feed() while it
// runs.
template <typename Feed>
Outcome RunOn(const std::vector<std::string>& arguments, const TempFolder& folder, int input,
              Feed&& feed) {
    const std::string errors = folder.file("err.txt");
    const pid_t pid = StartProgram(VELTRAL_CONVERT_PATH, arguments, folder.path(), [&] {
        const int null = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null < 0 || err < 0 || ::dup2(input, 0) < 0 || ::dup2(null, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
    });
    feed();
    Outcome run;
    run.status = WaitForProgram(pid);
    run.err = ReadBytes(errors);
    return run;
}

TEST(ConvertEndless, EveryReaderStopsOnEndlessGarbageFromAPipe) {
    const IgnoredBrokenPipes ignored;
    for (const char fill : {'\0', 'G'}) {
        const std::string block(64 * 1024, fill);
        for (const char* format : kReadFormats) {
            for (const char* threads : kThreads) {
                SCOPED_TRACE(std::string(format) + " on " + threads + " threads, fill " +
                             std::to_string(fill));
                TempFolder folder;
                int pipe[2];
                ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
                std::uint64_t written = 0;
                const Outcome run =
                    RunOn({"--decode", "-i", format, "-j", threads, "-f", "hex", "-"}, folder,
                          pipe[0], [&] {
                              ::close(pipe[0]);
                              // Until the reader has gone, or has taken far
                              // more than it may.
                              while (written < 8 * kMostRead) {
                                  const ssize_t n = ::write(pipe[1], block.data(), block.size());
                                  if (n < 0 && errno == EINTR) continue;
                                  if (n <= 0) break;
                                  written += static_cast<std::uint64_t>(n);
                              }
                              ::close(pipe[1]);
                          });
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.err.rfind("veltral-convert: -:1: ", 0), 0u) << run.err;
                EXPECT_LT(written, kMostRead);
            }
        }
    }
}

TEST(ConvertEndless, AGibibyteOfNulBytesFailsAtItsStart) {
    TempFolder folder;
    const std::string path = folder.file("zeros");
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(1024 * kMiB)), 0);  // sparse: no disk
        ::close(fd);
    }
    for (const char* format : kReadFormats) {
        for (const char* threads : kThreads) {
            SCOPED_TRACE(std::string(format) + " on " + threads + " threads");
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            const Outcome run = RunOn({"--decode", "-i", format, "-j", threads, "-f", "hex", "-"},
                                      folder, fd, [] {});
            // The program read from the descriptor it shares with us.
            const off_t read = ::lseek(fd, 0, SEEK_CUR);
            ::close(fd);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind("veltral-convert: -:1: ", 0), 0u) << run.err;
            EXPECT_LT(static_cast<std::uint64_t>(read), kMostRead);
        }
    }
}

}  // namespace
}  // namespace veltral::testing
