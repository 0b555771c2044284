// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Atomic replacement on Windows: read-only files refused, devices written in
// place, the replaced file's attributes kept, several files put back when a
// rename fails.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/file_error.h"
#include "files/output_file.h"
#include "formats/result_files.h"
#include "output_file_testing.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::ErrorOf;
using testing::Outputs;
using testing::PathOf;
using testing::ReadBytes;
using testing::Samples;
using testing::TempFolder;

DWORD AttributesOf(const std::string& path) {
    return ::GetFileAttributesW(PathOf(path).wstring().c_str());
}

void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(PathOf(path).wstring().c_str(), attributes)) << path;
}

TEST(WindowsOutputFile, RefusesAReadOnlyFile) {
    TempFolder folder;
    const std::string path = folder.write("kept.dat", "kept");
    SetAttributes(path, FILE_ATTRIBUTE_READONLY);
    const FileError error = ErrorOf([&] { WriteResultFile(path, ResultKind::Hex, Samples(1)); });
    SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(error.action(), FileError::Action::Open);
    EXPECT_EQ(error.errorCode(), EACCES);
    EXPECT_EQ(ReadBytes(path), "kept");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.dat"});
}

TEST(WindowsOutputFile, TheNullDeviceIsWrittenInPlace) {
    WriteResultFile("NUL", ResultKind::Table, Samples(3));
    OutputFile out("nul");
    out.write("anything");
    out.commit();
}

TEST(WindowsOutputFile, AReplacedFileKeepsItsAttributes) {
    TempFolder folder;
    const std::string path = folder.write("out.dat", "old");
    SetAttributes(path, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    WriteResultFile(path, ResultKind::Hex, Samples(1));
    EXPECT_EQ(ReadBytes(path), "0x2000\r\n");
    EXPECT_NE(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.dat"});
}

// A file that another program holds open without sharing its deletion cannot
// be replaced; the files renamed before it are put back.
TEST(WindowsCommitTogether, AFileInUsePutsTheEarlierFilesBack) {
    TempFolder folder;
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) folder.write(name, "old");
    std::vector<OutputFile> files = Outputs(folder, {"a.dat", "b.dat", "c.dat"}, "new");
    const HANDLE held = ::CreateFileW(PathOf(folder.file("c.dat")).wstring().c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const FileError error = ErrorOf([&] { CommitTogether(files); });
    files.clear();
    ::CloseHandle(held);
    EXPECT_EQ(error.action(), FileError::Action::Replace);
    EXPECT_EQ(error.path(), folder.file("c.dat"));
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
        EXPECT_EQ(ReadBytes(folder.file(name)), "old") << name;
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
}

}  // namespace
}  // namespace veltral
