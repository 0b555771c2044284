// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Atomic replacement on POSIX: names resolved as shell redirection does; a
// replaced file's owner and mode kept; several files put back when a rename
// fails; temporary files removed on a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "child_process.h"
#include "files/file_error.h"
#include "files/output_file.h"
#include "files/signal_cleanup.h"
#include "formats/result_files.h"
#include "output_file_testing.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::ErrorOf;
using testing::InChildProcess;
using testing::kNobody;
using testing::Outputs;
using testing::ReadBytes;
using testing::Samples;
using testing::TempFolder;

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A file size limit makes writes fail for root too (EFBIG).
TEST(OutputFile, AFailedWriteLeavesTheEarlierFileIntact) {
    TempFolder folder;
    const std::string path = folder.write("out-hex.dat", "earlier\r\n");
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileError error =
        ErrorOf([&] { WriteResultFile(path, ResultKind::Table, Samples(1000)); });
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error.action(), FileError::Action::Write);
    EXPECT_EQ(error.errorCode(), EFBIG);
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(ReadBytes(path), "earlier\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out-hex.dat"});
}

// Root writes into read-only folders, so root runs this one as nobody.
TEST(OutputFile, AReadOnlyFolderKeepsItsFile) {
    const bool root = ::geteuid() == 0;
    TempFolder folder;
    const std::string path = folder.write("out.dat", "earlier");
    if (root) {
        ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const int status = InChildProcess([&] {
        if (root && !testing::BecomeNobody()) return 3;
        const FileError error =
            ErrorOf([&] { WriteResultFile(path, ResultKind::Hex, Samples(2)); });
        return error.errorCode() == EACCES ? 0 : 1;
    });
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(path), "earlier");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.dat"});
}

TEST(OutputFile, KeepsThePermissionsOfAReplacedFile) {
    TempFolder folder;
    const std::string path = folder.write("out.dat", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteResultFile(path, ResultKind::Hex, Samples(1));
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(ReadBytes(path), "0x2000\r\n");

    const mode_t oldMask = ::umask(027);
    WriteResultFile(folder.file("new.dat"), ResultKind::Hex, Samples(1));
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(folder.file("new.dat")), 0640u);
}

TEST(OutputFile, ReplacesTheTargetOfASymbolicLink) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("real"));
    const std::string target = folder.write("real/table.dat", "old");
    const std::string link = folder.file("link.dat");
    std::filesystem::create_symlink(target, link);
    WriteResultFile(link, ResultKind::Bin, Samples(1));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "0010000000000000\r\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.dat", "real"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("real")),
                            std::filesystem::directory_iterator()),
              1);
}

// As shell redirection does: the file a dangling link names is created, and
// the link stays.
TEST(OutputFile, ADanglingLinkCreatesTheFileItNames) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("real"));
    std::filesystem::create_symlink("real/relative.dat", folder.file("relative"));
    std::filesystem::create_symlink(folder.file("real/absolute.dat"), folder.file("absolute"));
    std::filesystem::create_symlink("real/chained.dat", folder.file("first"));
    std::filesystem::create_symlink("first", folder.file("second"));
    const std::pair<const char*, const char*> rows[] = {
        {"relative", "real/relative.dat"},
        {"absolute", "real/absolute.dat"},
        {"second", "real/chained.dat"},
    };
    for (const auto& [link, created] : rows) {
        SCOPED_TRACE(link);
        WriteResultFile(folder.file(link), ResultKind::Hex, Samples(1));
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(link)));
        EXPECT_EQ(ReadBytes(folder.file(created)), "0x2000\r\n");
    }
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"absolute", "first", "real", "relative", "second"}));
}

TEST(OutputFile, ALoopOfLinksIsRefused) {
    TempFolder folder;
    std::filesystem::create_symlink("b", folder.file("a"));
    std::filesystem::create_symlink("a", folder.file("b"));
    std::filesystem::create_symlink("self", folder.file("self"));
    for (const char* name : {"a", "self"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        const FileError error =
            ErrorOf([&] { WriteResultFile(path, ResultKind::Hex, Samples(1)); });
        EXPECT_EQ(error.action(), FileError::Action::Open);
        EXPECT_EQ(error.errorCode(), ELOOP);
        EXPECT_EQ(error.path(), path);
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a", "b", "self"}));
}

TEST(OutputFile, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    struct Row {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const Row rows[] = {
        {kNobody, kNobody, 0600},
        {0, kNobody, 0640},
        {kNobody, 0, 04755},
        {kNobody, kNobody, 02664},
    };
    TempFolder folder;
    const std::string path = folder.write("theirs.dat", "theirs");
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.owner << ":" << row.group << " " << std::oct << row.mode);
        ASSERT_EQ(::chown(path.c_str(), row.owner, row.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);
        WriteResultFile(path, ResultKind::Hex, Samples(1));
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, row.owner);
        EXPECT_EQ(status.st_gid, row.group);
        EXPECT_EQ(status.st_mode & 07777, row.mode);
        EXPECT_EQ(ReadBytes(path), "0x2000\r\n");
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"theirs.dat"});
}

// Where the owner cannot be kept, the new file is the writer's own, and a
// set-user bit would make it run as them: it is dropped.
TEST(OutputFile, TheSetUserBitGoesWithAnOwnerThatCannotBeKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string path = folder.write("root.dat", "root's");
    ASSERT_EQ(::chmod(path.c_str(), 04666), 0);
    const int status = InChildProcess([&] {
        if (!testing::BecomeNobody()) return 3;
        WriteResultFile(path, ResultKind::Hex, Samples(1));
        return 0;
    });
    EXPECT_EQ(status, 0);
    struct stat written {};
    ASSERT_EQ(::stat(path.c_str(), &written), 0);
    EXPECT_EQ(written.st_uid, kNobody);
    EXPECT_EQ(written.st_mode & 07777, 0666u);
    EXPECT_EQ(ReadBytes(path), "0x2000\r\n");
}

// As shell redirection and cp do, a file the user could not open for
// writing is not replaced, even where the folder would allow a rename.
TEST(OutputFile, RefusesAFileTheUserMayNotWrite) {
    const bool root = ::geteuid() == 0;
    struct Row {
        const char* what;
        mode_t mode;
        bool theirs;  // another user's
    };
    const Row rows[] = {
        {"read-only file of one's own", 0444, false},
        {"another user's file in a folder one may write", 0644, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.theirs && !root) continue;  // only root can make another user's file
        TempFolder folder;
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        const std::string path = folder.write("kept.dat", "kept");
        ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);
        if (root && !row.theirs) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        const int status = InChildProcess([&] {
            if (root && !testing::BecomeNobody()) return 3;
            try {
                WriteResultFile(path, ResultKind::Hex, Samples(1));
            } catch (const FileError& e) {
                return e.action() == FileError::Action::Open && e.errorCode() == EACCES ? 0 : 1;
            }
            return 2;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(path), "kept");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.dat"});
    }
}

// A file written in place is finished before any other is renamed, so its
// failure leaves every other target as it was.
TEST(CommitTogether, AFailingDeviceStopsEveryRename) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempFolder folder;
    folder.write("a.dat", "old a");
    folder.write("b.dat", "old b");
    std::filesystem::create_symlink("/dev/full", folder.file("c.dat"));
    std::vector<OutputFile> files = Outputs(folder, {"a.dat", "b.dat", "c.dat"}, "new");
    const FileError error = ErrorOf([&] { CommitTogether(files); });
    files.clear();
    EXPECT_EQ(error.errorCode(), ENOSPC);
    EXPECT_EQ(error.path(), folder.file("c.dat"));
    EXPECT_EQ(ReadBytes(folder.file("a.dat")), "old a");
    EXPECT_EQ(ReadBytes(folder.file("b.dat")), "old b");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
}

// An immutable file refuses the rename even for root, after the files before
// it were renamed: those are put back.
TEST(CommitTogether, ARenameThatFailsPutsTheEarlierFilesBack) {
    TempFolder folder;
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) folder.write(name, "old");
    std::vector<OutputFile> files = Outputs(folder, {"a.dat", "b.dat", "c.dat"}, "new");
    const int fd = ::open(folder.file("c.dat").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const int immutable = FS_IMMUTABLE_FL;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= immutable, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file immutable here";
    }
    const FileError error = ErrorOf([&] { CommitTogether(files); });
    files.clear();
    flags &= ~immutable;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(error.action(), FileError::Action::Replace);
    EXPECT_EQ(error.errorCode(), EPERM);
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
        EXPECT_EQ(ReadBytes(folder.file(name)), "old") << name;
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
}

// Where a named temporary file is used (file systems without unnamed ones),
// a signal that ends the program removes it; the old file stays.
TEST(SignalCleanup, ASignalRemovesTheNamedTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const std::string path = folder.write("out.dat", "old");
        const int status = InChildProcess([&] {
            RemoveTemporariesOnSignals();
            OutputFile out(path, OutputTarget::Temporary::Named);
            out.write(std::string(3 << 20, 'n'));
            if (folder.names().size() != 2) return 3;  // the temporary is there
            ::raise(signal);
            return 0;
        });
        EXPECT_EQ(status, 128 + signal);
        EXPECT_EQ(ReadBytes(path), "old");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.dat"});
    }
}

// Under nohup a hang-up is ignored, and stays so.
TEST(SignalCleanup, AnIgnoredSignalStaysIgnored) {
    TempFolder folder;
    const std::string path = folder.write("out.dat", "old");
    const int status = InChildProcess([&] {
        std::signal(SIGHUP, SIG_IGN);
        RemoveTemporariesOnSignals();
        OutputFile out(path, OutputTarget::Temporary::Named);
        out.write("new");
        ::raise(SIGHUP);
        out.commit();
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(path), "new");
}

}  // namespace
}  // namespace veltral
