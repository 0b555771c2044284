// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Where veltral-convert's output goes, run as a shell would run it: the
// descriptors it was given, devices, links, files of other users, --all as
// one transaction, signals during a write, and the order of sync and rename.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "convert_tool.h"

namespace veltral::testing {
namespace {

const std::string kSamples = "0.5\n-0.25\n0.125\n";
const std::string kHex = "0x4000\r\n0xA000\r\n0x1000\r\n";

// A standard stream or other descriptor of the started program, opened on a
// file of the test's folder as a shell redirection would open it.
struct Stream {
    int fd;
    std::string name;
    int flags;  // O_APPEND for ">>", O_TRUNC for ">"
};

// Runs veltral-convert in `folder` with `streams` (every other standard
// stream on /dev/null), as nobody when `asNobody`; returns its exit status.
int RunWith(const std::vector<std::string>& arguments, const TempFolder& folder,
            const std::vector<Stream>& streams, bool asNobody = false) {
    const pid_t pid = StartProgram(VELTRAL_CONVERT_PATH, arguments, folder.path(), [&] {
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
        for (const Stream& stream : streams) {
            const int opened = ::open(stream.name.c_str(), O_WRONLY | O_CREAT | stream.flags, 0644);
            if (opened < 0 || ::dup2(opened, stream.fd) < 0) ::_exit(126);
        }
        if (asNobody && !BecomeNobody()) ::_exit(126);
    });
    return WaitForProgram(pid);
}

TEST(ConvertTarget, WritesThroughTheDescriptorsItWasGiven) {
    struct Row {
        std::vector<std::string> arguments;
        int fd;
        int flags;
        std::string expected;
    };
    const Row rows[] = {
        {{"-o", "/dev/stdout"}, 1, O_APPEND, "old\n" + kHex},
        {{"-o", "/dev/fd/1"}, 1, O_APPEND, "old\n" + kHex},
        {{"-o", "/proc/self/fd/1"}, 1, O_APPEND, "old\n" + kHex},
        {{"-o", "/dev/stderr"}, 2, O_APPEND, "old\n" + kHex},
        {{"-o", "/dev/fd/3"}, 3, O_APPEND, "old\n" + kHex},
        {{"-o", "log.txt"}, 1, O_APPEND, "old\n" + kHex},  // standard output's own file
        {{"-o", "to-stdout"}, 1, O_APPEND, "old\n" + kHex},
        {{"-o", "/dev/stdout"}, 1, O_TRUNC, kHex},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments[1] + " on descriptor " + std::to_string(row.fd));
        TempFolder folder;
        folder.write("samples.dat", kSamples);
        folder.write("log.txt", "old\n");
        std::filesystem::create_symlink("/dev/stdout", folder.file("to-stdout"));
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.end(), {"-f", "hex", "samples.dat"});
        std::vector<Stream> streams{{row.fd, folder.file("log.txt"), row.flags}};
        if (row.fd != 2) streams.push_back({2, folder.file("err.txt"), O_TRUNC});
        EXPECT_EQ(RunWith(arguments, folder, streams), 0);
        EXPECT_EQ(ReadBytes(folder.file("log.txt")), row.expected);
        if (row.fd != 2) {
            EXPECT_EQ(ReadBytes(folder.file("err.txt")), "");
        }
        std::vector<std::string> names{"log.txt", "samples.dat", "to-stdout"};
        if (row.fd != 2) names.insert(names.begin(), "err.txt");
        EXPECT_EQ(folder.names(), names);
    }
}

// The report follows the output on standard error, both appended.
TEST(ConvertTarget, OutputAndReportShareStandardError) {
    TempFolder folder;
    folder.write("samples.dat", kSamples);
    folder.write("log.txt", "old\n");
    EXPECT_EQ(RunWith({"-o", "/dev/stderr", "--stats", "-f", "hex", "samples.dat"}, folder,
                      {{2, folder.file("log.txt"), O_APPEND}}),
              0);
    const std::string log = ReadBytes(folder.file("log.txt"));
    EXPECT_EQ(log.substr(0, 4 + kHex.size()), "old\n" + kHex);
    EXPECT_NE(log.find("\n  samples: 3\n"), std::string::npos) << log;
}

TEST(ConvertTarget, AllWritesAllThreeOrNone) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempFolder folder;
    folder.write("w.dat", kSamples);
    folder.write("w-hex.dat", "old hex");
    folder.write("w-bin.dat", "old bin");
    std::filesystem::create_symlink("/dev/full", folder.file("w-tab.dat"));
    const ProgramResult result = Convert({"--all", "w.dat"}, folder);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, std::string("veltral-convert: w-tab.dat: cannot write: ") +
                              std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(ReadBytes(folder.file("w-hex.dat")), "old hex");
    EXPECT_EQ(ReadBytes(folder.file("w-bin.dat")), "old bin");
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"w-bin.dat", "w-hex.dat", "w-tab.dat", "w.dat"}));
}

TEST(ConvertTarget, LinksAreFollowedAsShellRedirectionFollowsThem) {
    TempFolder folder;
    folder.write("samples.dat", kSamples);
    std::filesystem::create_directory(folder.file("real"));
    std::filesystem::create_symlink("real/new.dat", folder.file("dangling"));
    const ProgramResult created = Convert({"-f", "hex", "-o", "dangling", "samples.dat"}, folder);
    EXPECT_EQ(created.exitCode, 0) << created.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("dangling")));
    EXPECT_EQ(ReadBytes(folder.file("real/new.dat")), kHex);

    std::filesystem::create_symlink("loop", folder.file("loop"));
    const ProgramResult loop = Convert({"-f", "hex", "-o", "loop", "samples.dat"}, folder);
    EXPECT_EQ(loop.exitCode, 1);
    EXPECT_EQ(loop.err,
              std::string("veltral-convert: loop: cannot open: ") + std::strerror(ELOOP) + "\n");
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"dangling", "loop", "real", "samples.dat"}));
}

// Root runs it as nobody, who may not write root's file.
TEST(ConvertTarget, RefusesToReplaceAFileTheUserMayNotWrite) {
    const bool root = ::geteuid() == 0;
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    folder.write("samples.dat", kSamples);
    const std::string kept = folder.write("kept.dat", "kept");
    ASSERT_EQ(::chmod(kept.c_str(), root ? 0644 : 0444), 0);
    const int status = RunWith({"-f", "hex", "-o", "kept.dat", "samples.dat"}, folder,
                               {{2, folder.file("err.txt"), O_TRUNC}}, root);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(
        ReadBytes(folder.file("err.txt")),
        std::string("veltral-convert: kept.dat: cannot open: ") + std::strerror(EACCES) + "\n");
    EXPECT_EQ(ReadBytes(kept), "kept");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"err.txt", "kept.dat", "samples.dat"}));
}

TEST(ConvertTarget, HelpAndVersionReportAFullDisk) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempFolder folder;
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(RunWith({option}, folder,
                          {{1, "/dev/full", O_TRUNC}, {2, folder.file("err.txt"), O_TRUNC}}),
                  1);
        EXPECT_EQ(ReadBytes(folder.file("err.txt")),
                  std::string("veltral-convert: -: cannot write: ") + std::strerror(ENOSPC) + "\n");
    }
}

// The report of --stats is output asked for: one that cannot be written is
// an error, exit status 1. The one line on saturated samples is a notice and
// leaves a run that cannot write it at 0.
TEST(ConvertTarget, AReportThatCannotBeWrittenIsAnError) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempFolder folder;
    folder.write("samples.dat", kSamples + "3\n");
    const struct {
        std::vector<std::string> arguments;
        const char* errors;
        int status;
    } rows[] = {
        {{"--stats", "-o", "out.dat", "samples.dat"}, "/dev/full", 1},
        {{"--stats", "-j", "4", "-o", "out.dat", "samples.dat"}, "/dev/full", 1},
        {{"--stats", "-o", "out.dat", "samples.dat"}, "/dev/null", 0},
        {{"-o", "out.dat", "samples.dat"}, "/dev/full", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.errors) + " " + row.arguments[0]);
        EXPECT_EQ(RunWith(row.arguments, folder, {{2, row.errors, O_TRUNC}}), row.status);
    }
}

// The name of a file the process `pid` holds open in `folder`, other than
// `except`, or "" when there is none: an unnamed temporary file shows as
// "FOLDER/#NUMBER (deleted)".
std::string OpenFileIn(pid_t pid, const std::string& folder, const std::string& except) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind(folder + "/", 0) == 0 && target != except) return target;
    }
    return "";
}

// A signal in the middle of a write leaves only the old file; SIGKILL too,
// where the temporary file has no name until it is complete.
TEST(ConvertTarget, ASignalDuringAWriteLeavesOnlyTheOldFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder folder;
        const std::string out = folder.write("out.dat", "old\r\n");
        int input[2];
        ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
        const pid_t pid = StartProgram(VELTRAL_CONVERT_PATH, {"-f", "hex", "-o", "out.dat"},
                                       folder.path(), [&] { ::dup2(input[0], 0); });
        ::close(input[0]);
        std::string samples;
        for (int i = 0; i < 100000; ++i) samples += "0.25\n";
        // More than a pipe holds: the program is reading, its temporary file open.
        ASSERT_EQ(::write(input[1], samples.data(), samples.size()),
                  static_cast<ssize_t>(samples.size()));
        std::string temporary;
        for (int wait = 0; wait < 1000 && temporary.empty(); ++wait) {
            temporary = OpenFileIn(pid, folder.path(), out);
            if (temporary.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_NE(temporary, "");
        const bool named = temporary.find(" (deleted)") == std::string::npos;
        ::kill(pid, signal);
        ::close(input[1]);
        const int status = WaitForProgram(pid);
        EXPECT_EQ(status, signal == SIGKILL ? -SIGKILL : 128 + signal);
        EXPECT_EQ(ReadBytes(out), "old\r\n");
        if (signal == SIGKILL && named) {
            std::filesystem::remove(temporary);  // a file system without unnamed files
            continue;
        }
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.dat"});
    }
}

// A bad token in a pipe whose writer then pauses, neither writing more nor
// closing it, is told at once: the threads reading ahead wait on the read
// ahead of the pipe, not in a read of it.
TEST(ConvertTarget, ABadTokenInAPausedPipeIsToldAtOnce) {
    for (const char* threads : {"1", "8"}) {
        SCOPED_TRACE(std::string(threads) + " threads");
        TempFolder folder;
        const std::string out = folder.write("out.dat", "old\r\n");
        int input[2];
        ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
        const pid_t pid =
            StartProgram(VELTRAL_CONVERT_PATH, {"-j", threads, "-f", "hex", "-o", "out.dat"},
                         folder.path(), [&] {
                             ::dup2(input[0], 0);
                             const int null = ::open("/dev/null", O_WRONLY);
                             ::dup2(null, 2);
                         });
        ::close(input[0]);
        std::string samples;
        for (int i = 0; i < 20000; ++i) samples += "0.25\n";
        samples += "1.5x\n";
        ASSERT_EQ(::write(input[1], samples.data(), samples.size()),
                  static_cast<ssize_t>(samples.size()));
        int status = 0;
        pid_t ended = 0;
        for (int wait = 0; wait < 2000 && ended == 0; ++wait) {
            ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(input[1]);  // the writer goes on at last
        if (ended == 0) {
            WaitForProgram(pid);
            ADD_FAILURE() << "the error waited for the pipe's writer";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        EXPECT_EQ(ReadBytes(out), "old\r\n");
    }
}

// The data reaches the disk before the new file takes the old one's name:
// traced, every temporary file's fsync comes before its rename.
TEST(ConvertTarget, DataIsSyncedBeforeTheRename) {
    if (!std::filesystem::exists("/usr/bin/strace")) GTEST_SKIP() << "no strace";
    TempFolder folder;
    if (RunProgram("/usr/bin/strace", {"-o", "/dev/null", "/bin/true"}, folder.path()).exitCode !=
        0) {
        GTEST_SKIP() << "strace cannot trace here";
    }
    folder.write("w.dat", kSamples);
    folder.write("w-hex.dat", "old");
    struct Row {
        std::vector<std::string> arguments;
        std::vector<std::string> targets;
    };
    const char* traced = "trace=open,openat,fsync,fdatasync,linkat,rename,renameat,renameat2";
    const Row rows[] = {
        {{"-f", "hex", "-o", "w-hex.dat", "w.dat"}, {"w-hex.dat"}},
        {{"--all", "w.dat"}, {"w-hex.dat", "w-bin.dat", "w-tab.dat"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments[0]);
        // (LeakSanitizer cannot run under a tracer.)
        std::vector<std::string> arguments{
            "-f", "-o",   folder.file("trace.txt"), "-E", "ASAN_OPTIONS=detect_leaks=0",
            "-e", traced, VELTRAL_CONVERT_PATH};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        ASSERT_EQ(RunProgram("/usr/bin/strace", arguments, folder.path()).exitCode, 0);
        std::vector<std::string> lines;
        {
            const std::string trace = ReadBytes(folder.file("trace.txt"));
            std::size_t at = 0;
            while (at < trace.size()) {
                const std::size_t end = trace.find('\n', at);
                lines.push_back(trace.substr(at, end - at));
                at = end == std::string::npos ? trace.size() : end + 1;
            }
        }
        // A temporary file: opened unnamed (O_TMPFILE) or under ".NAME.tmp".
        const std::regex opened(R"re(open(at)?\(.*(O_TMPFILE|\.tmp[0-9]+").* = ([0-9]+)$)re");
        const std::regex openedOther(R"re(open(at)?\(.* = ([0-9]+)$)re");
        const std::regex synced(R"re(f(data)?sync\(([0-9]+)\) += 0$)re");
        std::vector<std::size_t> syncs;    // lines of the temporary files' syncs, in order
        std::vector<std::string> openFds;  // the temporary files' descriptors
        std::smatch match;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (std::regex_search(lines[i], match, opened)) {
                openFds.push_back(match[3]);
            } else if (std::regex_search(lines[i], match, openedOther)) {
                // Another file under a number a closed temporary file had.
                std::erase(openFds, match[2].str());
            }
            if (std::regex_search(lines[i], match, synced) &&
                std::find(openFds.begin(), openFds.end(), match[2].str()) != openFds.end()) {
                syncs.push_back(i);
            }
        }
        ASSERT_EQ(syncs.size(), row.targets.size());
        for (const std::string& target : row.targets) {
            SCOPED_TRACE(target);
            const std::regex renamed("rename.*\\.tmp[0-9]+\", .*\"[^\"]*" + target + "\".* = 0$");
            std::size_t renameLine = lines.size();
            for (std::size_t i = 0; i < lines.size() && renameLine == lines.size(); ++i) {
                if (std::regex_search(lines[i], renamed)) renameLine = i;
            }
            ASSERT_LT(renameLine, lines.size()) << "no rename";
            EXPECT_LT(syncs.back(), renameLine);  // every sync before any rename
        }
        std::filesystem::remove(folder.file("trace.txt"));
    }
}

}  // namespace
}  // namespace veltral::testing
