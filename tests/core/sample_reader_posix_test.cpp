// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Reading samples through POSIX descriptors: short reads as from a pipe,
// and a failing read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/input_file.h"
#include "files/sample_reader.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::TempFolder;

// Tokens cut across reads that return a few bytes each, as from a pipe: a
// sequenced-packet socket hands out exactly one written piece per read.
TEST(TokenReader, JoinsTokensAcrossShortReads) {
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets), 0);
    const char* pieces[] = {"0.", "5 -0", ".25\n", "\n0.1", "25", "\n7", "\x1A", "junk"};
    for (const char* piece : pieces) {
        ASSERT_EQ(::write(sockets[1], piece, std::strlen(piece)),
                  static_cast<ssize_t>(std::strlen(piece)));
    }
    ::close(sockets[1]);
    InputFile pipe = InputFile::Borrowed(sockets[0], "pipe");
    TokenReader reader(pipe);
    std::vector<double> values;
    std::vector<std::string> tokens;
    std::vector<std::size_t> lines;
    double value = 0.0;
    while (reader.next(value)) {
        values.push_back(value);
        tokens.emplace_back(reader.token());
        lines.push_back(reader.line());
    }
    EXPECT_EQ(values, (std::vector<double>{0.5, -0.25, 0.125, 7.0}));
    EXPECT_EQ(tokens, (std::vector<std::string>{"0.5", "-0.25", "0.125", "7"}));
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 1, 3, 4}));
    EXPECT_FALSE(reader.next(value));  // stays at the end
    ::close(sockets[0]);
}

TEST(TokenReader, ReportsAReadFailure) {
    TempFolder folder;
    const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    InputFile input = InputFile::Borrowed(fd, "folder");
    TokenReader reader(input);
    double value = 0.0;
    try {
        reader.next(value);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.action(), FileError::Action::Read);
        EXPECT_EQ(e.errorCode(), EISDIR);
        EXPECT_EQ(e.path(), "folder");
    }
    ::close(fd);
}

}  // namespace
}  // namespace veltral
