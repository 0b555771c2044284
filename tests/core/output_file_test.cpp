// Atomic replacement: a failed write never leaves a partial or temporary file.
#include "files/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "words/conversion_table.h"
#include "files/file_error.h"
#include "formats/result_files.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// The FileError of `write`; fails the test when it throws none.
template <typename Write>
FileError ErrorOf(Write&& write) {
    try {
        write();
    } catch (const FileError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return FileError(FileError::Action::Open, "", 0);
}

ConversionTable Samples(std::size_t count) {
    ConversionTable table(std::vector<double>(count, 0.25));
    table.FillTable(LimitMode::Round);
    return table;
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(OutputFile, WritesAndReplacesLeavingNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.file("out.dat");
    {
        OutputFile out(path);
        out.write("first\r\n");
        out.commit();
    }
    EXPECT_EQ(ReadBytes(path), "first\r\n");
    // Larger than the write buffer, in pieces.
    const std::string piece(300000, 'x');
    {
        OutputFile out(path);
        for (int i = 0; i < 10; ++i) out.write(piece);
        out.write("end");
        out.commit();
    }
    const std::string written = ReadBytes(path);
    EXPECT_EQ(written.size(), 3000003u);
    EXPECT_EQ(written.substr(2999995), "xxxxxend");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.dat"});
}

TEST(OutputFile, WithoutCommitNothingChanges) {
    TempFolder folder;
    const std::string existing = folder.write("old.dat", "old");
    {
        OutputFile out(existing);
        out.write("new");
    }
    {
        OutputFile out(folder.file("new.dat"));
        out.write(std::string(3 << 20, 'n'));  // already partly written out
    }
    EXPECT_EQ(ReadBytes(existing), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old.dat"});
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

TEST(OutputFile, AFullDeviceIsReported) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const FileError error =
        ErrorOf([] { WriteResultFile("/dev/full", ResultKind::Hex, Samples(3)); });
    EXPECT_EQ(error.action(), FileError::Action::Write);
    EXPECT_EQ(error.errorCode(), ENOSPC);
    EXPECT_EQ(std::string(error.what()),
              std::string("/dev/full: cannot write: ") + std::strerror(ENOSPC));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(OutputFile, UnusableFoldersFailToOpen) {
    TempFolder folder;
    const std::string plain = folder.write("plain.txt", "x");
    std::filesystem::create_directory(folder.file("sub"));
    struct Row {
        std::string path;
        int errorCode;
    };
    const Row rows[] = {
        {folder.file("missing/out.dat"), ENOENT},
        {plain + "/out.dat", ENOTDIR},
        {folder.file("sub"), EISDIR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const FileError error =
            ErrorOf([&] { WriteResultFile(row.path, ResultKind::Bin, Samples(2)); });
        EXPECT_EQ(error.action(), FileError::Action::Open);
        EXPECT_EQ(error.errorCode(), row.errorCode);
        EXPECT_EQ(error.path(), row.path);
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"plain.txt", "sub"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub")));
}

TEST(OutputFile, AReadOnlyFolderKeepsItsFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    const std::string path = folder.write("out.dat", "earlier");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const FileError error = ErrorOf([&] { WriteResultFile(path, ResultKind::Hex, Samples(2)); });
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(error.errorCode(), EACCES);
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

}  // namespace
}  // namespace veltral
