// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Atomic replacement on every platform: a failed write never leaves a
// partial or temporary file; several files committed together; names in any
// script.
#include "files/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/file_error.h"
#include "files/sample_reader.h"
#include "formats/result_files.h"
#include "output_file_testing.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::ErrorOf;
using testing::kTemporaries;
using testing::Outputs;
using testing::PathOf;
using testing::ReadBytes;
using testing::Samples;
using testing::TempFolder;

TEST(OutputFile, WritesAndReplacesLeavingNoTemporaryFile) {
    for (const OutputTarget::Temporary temporary : kTemporaries) {
        SCOPED_TRACE(static_cast<int>(temporary));
        TempFolder folder;
        const std::string path = folder.file("out.dat");
        {
            OutputFile out(path, temporary);
            out.write("first\r\n");
            out.commit();
        }
        EXPECT_EQ(ReadBytes(path), "first\r\n");
        // Larger than the write buffer, in pieces.
        const std::string piece(300000, 'x');
        {
            OutputFile out(path, temporary);
            for (int i = 0; i < 10; ++i) out.write(piece);
            out.write("end");
            out.commit();
        }
        const std::string written = ReadBytes(path);
        EXPECT_EQ(written.size(), 3000003u);
        EXPECT_EQ(written.substr(2999995), "xxxxxend");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.dat"});
    }
}

TEST(OutputFile, WithoutCommitNothingChanges) {
    for (const OutputTarget::Temporary temporary : kTemporaries) {
        SCOPED_TRACE(static_cast<int>(temporary));
        TempFolder folder;
        const std::string existing = folder.write("old.dat", "old");
        {
            OutputFile out(existing, temporary);
            out.write("new");
        }
        {
            OutputFile out(folder.file("new.dat"), temporary);
            out.write(std::string(3 << 20, 'n'));  // already partly written out
        }
        EXPECT_EQ(ReadBytes(existing), "old");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"old.dat"});
    }
}

// A temporary's name holds the target's, cut so that it stays a valid name.
TEST(OutputFile, ATargetOfTheLongestNameIsWritten) {
    TempFolder folder;
    const std::string path = folder.file(std::string(255, 'n'));
    for (const OutputTarget::Temporary temporary : kTemporaries) {
        OutputFile out(path, temporary);
        out.write("long");
        out.commit();
        EXPECT_EQ(ReadBytes(path), "long");
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{std::string(255, 'n')});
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
#ifdef _WIN32
        {plain + "/out.dat", ENOENT},  // Windows: "path not found"
#else
        {plain + "/out.dat", ENOTDIR},
#endif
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

TEST(CommitTogether, WritesEveryFile) {
    TempFolder folder;
    folder.write("b.dat", "old b");
    std::vector<OutputFile> files = Outputs(folder, {"a.dat", "b.dat", "c.dat"}, "new");
    CommitTogether(files);
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
        EXPECT_EQ(ReadBytes(folder.file(name)), "new") << name;
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
}

// Names are UTF-8 on every platform; on Windows they reach the system whole
// through its wide-character calls.
TEST(OutputFile, NamesInAnyScript) {
    TempFolder folder;
    const std::string subfolder = folder.file("Выборки");
    std::filesystem::create_directory(PathOf(subfolder));
    const std::string path = subfolder + "/синус ☺.dat";
    for (const OutputTarget::Temporary temporary : kTemporaries) {
        SCOPED_TRACE(static_cast<int>(temporary));
        OutputFile out(path, temporary);
        out.write("0.5\n-0.25\n");
        out.commit();
        EXPECT_EQ(LoadSamples(path), (std::vector<double>{0.5, -0.25}));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(PathOf(path)));
    WriteResultFile(subfolder + "/синус-hex.dat", ResultKind::Hex, Samples(1));
    EXPECT_EQ(ReadBytes(subfolder + "/синус-hex.dat"), "0x2000\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Выборки"});
}

}  // namespace
}  // namespace veltral
