// Reading sample files: separators, end of text, long tokens, errors.
#include "files/sample_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::TempFolder;

constexpr std::size_t kMiB = 1 << 20;

std::vector<double> Load(const TempFolder& folder, std::string_view bytes) {
    return LoadSamples(folder.write("samples.dat", bytes));
}

// The TokenError of loading `bytes`; fails the test when the load succeeds.
TokenError LoadError(const TempFolder& folder, std::string_view bytes) {
    try {
        Load(folder, bytes);
    } catch (const TokenError& e) {
        return e;
    }
    ADD_FAILURE() << "the load succeeded";
    return TokenError("", 0);
}

TEST(LoadSamples, EveryKindOfSeparatorReadsAlike) {
    TempFolder folder;
    const std::vector<double> expected{0.5, -0.25, 0.125};
    const char* files[] = {
        "0.5\r\n-0.25\r\n0.125\r\n", "0.5\n-0.25\n0.125",
        "0.5\r-0.25\r0.125\r",  // CR only
        "0.5 -0.25\t0.125",          "\n\n  0.5\n\n\n-0.25\n\n0.125\n\n",
        "0.5\v-0.25\f0.125",         "\t 0.5 \r\n\r\n -0.25\t\r\n0.125 \t ",
    };
    for (const char* bytes : files) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
        EXPECT_EQ(Load(folder, bytes), expected);
    }
}

TEST(LoadSamples, EmptyAndBlankFilesHoldNoSamples) {
    TempFolder folder;
    for (const char* bytes : {"", " ", "\r\n\r\n", " \t\n\v\f\r ", "\x1A", "  \x1A 0.5"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
        EXPECT_TRUE(Load(folder, bytes).empty());
    }
}

TEST(LoadSamples, ByteOneAEndsTheText) {
    TempFolder folder;
    EXPECT_EQ(Load(folder, "0.5\n-0.25\x1A\n0.125\n"), (std::vector<double>{0.5, -0.25}));
    // Inside a token it ends both the token and the text.
    EXPECT_EQ(Load(folder,
                   "0.5\n-0.2\x1A"
                   "5 abc"),
              (std::vector<double>{0.5, -0.2}));
    // What follows is never read, so a bad token there is no error.
    EXPECT_EQ(Load(folder,
                   "1\x1A"
                   "abc\n2"),
              (std::vector<double>{1.0}));
}

TEST(LoadSamples, ByteOrderMarkStaysPartOfTheFirstToken) {
    TempFolder folder;
    const TokenError error = LoadError(folder,
                                       "\xEF\xBB\xBF"
                                       "0.5\r\n0.25\r\n");
    EXPECT_EQ(error.text(),
              "\xEF\xBB\xBF"
              "0.5");
    EXPECT_EQ(error.line(), 1u);
    EXPECT_STREQ(error.what(),
                 "'\xEF\xBB\xBF"
                 "0.5' is not a valid floating point value");
}

TEST(LoadSamples, EveryBadTokenKindNamesTokenAndLine) {
    TempFolder folder;
    const char* tokens[] = {"1,5", "abc", "0x10",   "1.5x",  "e5",     "+",    "-",    "--1",
                            "inf", "nan", "1e5000", "1e400", "-1e400", "1..2", "\xA0", "0.5\xA0"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        const TokenError error =
            LoadError(folder, std::string("0.5\n0.25 ") + token + " 0.75\n1\n");
        EXPECT_EQ(error.text(), token);
        EXPECT_EQ(error.line(), 2u);
        EXPECT_EQ(std::string(error.what()),
                  std::string("'") + token + "' is not a valid floating point value");
    }
}

TEST(LoadSamples, LinesAreCountedByLineFeeds) {
    TempFolder folder;
    struct Row {
        const char* bytes;
        std::size_t line;
    };
    const Row rows[] = {
        {"x", 1},
        {"0.5\n0.25\n\nabc\n", 4},
        {"0.5\r\n0.25\r\n\r\nabc\r\n", 4},
        {"0.5\r0.25\r\rabc\r", 1},  // CR-only: one line
        {"1 2\n  3 x 4\n", 2},
        {"\n\n\n\x0B\x0C\n 1e400", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(std::string(row.bytes)));
        EXPECT_EQ(LoadError(folder, row.bytes).line(), row.line);
    }
    // Line feeds in several blocks.
    EXPECT_EQ(LoadError(folder, "1" + std::string(3 * kMiB / 2, '\n') + "bad").line(),
              3 * kMiB / 2 + 1);
}

TEST(LoadSamples, UnderflowReadsAsZero) {
    TempFolder folder;
    const std::vector<double> values = Load(folder, "1e-400 -1e-400 4.9406564584124654e-324");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 0.0);
    EXPECT_TRUE(std::signbit(values[1]));
    EXPECT_EQ(values[2], std::numeric_limits<double>::denorm_min());
}

TEST(LoadSamples, TokensOfAnyLengthReadInFull) {
    TempFolder folder;
    // 3 MiB of digits: one number spanning several read blocks.
    const std::string third = "0." + std::string(3 * kMiB, '3');
    EXPECT_EQ(Load(folder, "0.5 " + third + "\r\n-0.25"),
              (std::vector<double>{0.5, 1.0 / 3.0, -0.25}));
    // Past the 19 characters of the window's buffer: nothing is cut.
    EXPECT_EQ(Load(folder, "-0.12345678901234567890123 0.1000000000000000000000001"),
              (std::vector<double>{-0.12345678901234567890123, 0.1}));
    // A short token across the boundary of the first block.
    EXPECT_EQ(Load(folder, std::string(kMiB - 3, ' ') + "0.125 0.5"),
              (std::vector<double>{0.125, 0.5}));
    // A long bad token is named whole.
    const std::string bad = std::string(2 * kMiB, '1') + "x";
    const TokenError error = LoadError(folder, "1\n" + bad + "\n");
    EXPECT_EQ(error.text(), bad);
    EXPECT_EQ(error.line(), 2u);
}

TEST(LoadSamples, MissingFileAndFolderFailToOpen) {
    TempFolder folder;
    const std::string missing = folder.file("missing.dat");
    try {
        LoadSamples(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.action(), FileError::Action::Open);
        EXPECT_EQ(e.errorCode(), ENOENT);
        EXPECT_EQ(e.path(), missing);
        EXPECT_EQ(std::string(e.what()), missing + ": cannot open: " + std::strerror(ENOENT));
    }
    try {
        LoadSamples(folder.path());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.errorCode(), EISDIR);
        EXPECT_EQ(std::string(e.what()), folder.path() + ": cannot open: " + std::strerror(EISDIR));
    }
}

TEST(LoadSamples, AFailedLoadHandsBackNothing) {
    TempFolder folder;
    std::vector<double> samples{1.0, 2.0};
    EXPECT_THROW(samples = Load(folder, "0.1 0.2 abc 0.3"), TokenError);
    EXPECT_EQ(samples, (std::vector<double>{1.0, 2.0}));
    EXPECT_THROW(samples = LoadSamples(folder.file("none")), FileError);
    EXPECT_EQ(samples, (std::vector<double>{1.0, 2.0}));
}

TEST(LoadSamples, ReadsTheGivenSeparator) {
    TempFolder folder;
    const std::string path = folder.write("comma.dat", "0,5\n-0,25\n");
    EXPECT_EQ(LoadSamples(path, ','), (std::vector<double>{0.5, -0.25}));
    EXPECT_THROW(LoadSamples(path), TokenError);
}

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
    TokenReader reader(sockets[0], "pipe");
    std::vector<std::string> tokens;
    std::vector<std::size_t> lines;
    std::string_view token;
    while (reader.next(token)) {
        tokens.emplace_back(token);
        lines.push_back(reader.line());
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"0.5", "-0.25", "0.125", "7"}));
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 1, 3, 4}));
    EXPECT_FALSE(reader.next(token));  // stays at the end
    ::close(sockets[0]);
}

TEST(TokenReader, ReportsAReadFailure) {
    TempFolder folder;
    const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    TokenReader reader(fd, "folder");
    std::string_view token;
    try {
        reader.next(token);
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
