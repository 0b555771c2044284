// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Reading sample files: separators, end of text, the byte-order mark, tokens
// of any length in bounded memory, errors.
#include "files/sample_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/input_file.h"
#include "piece_source.h"
#include "system_texts.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::PieceSource;
using testing::RepeatedSource;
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
    for (const char* bytes : {"", " ", "\r\n\r\n", " \t\n\v\f\r ", "\x1A", "  \x1A 0.5",
                              "\xEF\xBB\xBF", "\xEF\xBB\xBF\r\n"}) {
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

// Only the file's first three bytes can be a byte-order mark; anywhere else,
// or cut short, those bytes are part of a token.
TEST(LoadSamples, AByteOrderMarkAtTheStartIsSkipped) {
    TempFolder folder;
    EXPECT_EQ(Load(folder,
                   "\xEF\xBB\xBF"
                   "0.5\r\n0.25\r\n"),
              (std::vector<double>{0.5, 0.25}));
    struct Row {
        const char* bytes;
        const char* token;
        std::size_t line;
        const char* message;
    };
    const Row rows[] = {
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "0.5",
         "\xEF\xBB\xBF"
         "0.5",
         1,
         "'\\u{FEFF}0.5' is not a valid floating point value"},
        {"0.5\n\xEF\xBB\xBF"
         "0.25",
         "\xEF\xBB\xBF"
         "0.25",
         2,
         "'\\u{FEFF}0.25' is not a valid floating point value"},
        {" \xEF\xBB\xBF"
         "1",
         "\xEF\xBB\xBF"
         "1",
         1,
         "'\\u{FEFF}1' is not a valid floating point value"},
        {"\xEF\xBB"
         "0.5",
         "\xEF\xBB"
         "0.5",
         1, "'\\xEF\\xBB0.5' is not a valid floating point value"},
        {"\xEF\xBB", "\xEF\xBB", 1, "'\\xEF\\xBB' is not a valid floating point value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(std::string(row.bytes)));
        const TokenError error = LoadError(folder, row.bytes);
        EXPECT_EQ(error.text(), row.token);
        EXPECT_EQ(error.line(), row.line);
        EXPECT_STREQ(error.what(), row.message);
    }
}

// A pipe may hand the mark over a byte at a time.
TEST(TokenReader, SkipsAByteOrderMarkThatArrivesInPieces) {
    for (const std::size_t piece : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(piece);
        PieceSource source(
            "\xEF\xBB\xBF"
            "0.5 -0.25",
            piece);
        TokenReader reader(source);
        std::vector<double> values;
        double value = 0.0;
        while (reader.next(value)) values.push_back(value);
        EXPECT_EQ(values, (std::vector<double>{0.5, -0.25}));
        EXPECT_EQ(reader.bytesRead(), 12u);
    }
}

TEST(LoadSamples, EveryBadTokenKindNamesTokenAndLine) {
    TempFolder folder;
    struct Row {
        std::string token;
        const char* shown;  // as the message quotes it
    };
    const Row rows[] = {
        {"1,5", "1,5"},
        {"abc", "abc"},
        {"0x10", "0x10"},
        {"1.5x", "1.5x"},
        {"e5", "e5"},
        {"+", "+"},
        {"-", "-"},
        {"--1", "--1"},
        {"inf", "inf"},
        {"nan", "nan"},
        {"1e5000", "1e5000"},
        {"1e400", "1e400"},
        {"-1e400", "-1e400"},
        {"1..2", "1..2"},
        {"\xA0", "\\xA0"},
        {"0.5\xA0", "0.5\\xA0"},
        {std::string("0.5\0", 4), "0.5\\x00"},
        {"0.5\x7F\x01", "0.5\\x7F\\x01"},
        {"\xB0", "\\xB0"},
        {"0,5\xC2\xB0", "0,5\xC2\xB0"},  // a degree sign, valid UTF-8
        {"\xD0\xBC\xD0\xB0", "\xD0\xBC\xD0\xB0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.token));
        const TokenError error = LoadError(folder, "0.5\n0.25 " + row.token + " 0.75\n1\n");
        EXPECT_EQ(error.text(), row.token);
        EXPECT_EQ(error.line(), 2u);
        EXPECT_EQ(std::string(error.what()),
                  std::string("'") + row.shown + "' is not a valid floating point value");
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
    // A long bad token is named by its start.
    const std::string bad = std::string(2 * kMiB, '1') + "x";
    const TokenError error = LoadError(folder, "1\n" + bad + "\n");
    EXPECT_EQ(error.text(), std::string(257, '1'));
    EXPECT_EQ(error.line(), 2u);
    EXPECT_EQ(std::string(error.what()),
              "'" + std::string(64, '1') + "...' is not a valid floating point value");
}

// Tokens of many sizes, cut into blocks of a few bytes and into short
// reads, read as they do whole.
TEST(TokenReader, LongTokensReadAlikeInBlocksOfAnySize) {
    struct Token {
        std::string text;
        double value;
    };
    const std::string halfway = "9007199254740993.";  // 2^53 + 1: ties to even
    const Token tokens[] = {
        {"0.5", 0.5},
        {"-0." + std::string(900, '3'), -1.0 / 3.0},
        {halfway + std::string(2000, '0'), 9007199254740992.0},
        {halfway + std::string(2000, '0') + "1", 9007199254740994.0},
        {"1" + std::string(5000, '0') + "e-4999", 10.0},
        {"0." + std::string(5000, '0') + "1e4999", 0.01},
        {"+" + std::string(3000, '0') + "." + std::string(3000, '0') + "e-7", 0.0},
        {"12e-1", 1.2},
    };
    std::string text;
    for (const Token& token : tokens) text += token.text + "\n";
    for (const std::size_t block : {4u, 5u, 13u, 64u, 1000u}) {
        for (const std::size_t piece : {0u, 1u, 7u}) {
            SCOPED_TRACE(::testing::Message() << "block " << block << ", reads of " << piece);
            PieceSource source(text, piece);
            TokenReader reader(source, '.', block);
            double value = 0.0;
            for (std::size_t i = 0; i < std::size(tokens); ++i) {
                ASSERT_TRUE(reader.next(value)) << i;
                EXPECT_EQ(value, tokens[i].value) << i;
                EXPECT_EQ(reader.token(), tokens[i].text.substr(0, 257)) << i;
                EXPECT_EQ(reader.line(), i + 1);
            }
            EXPECT_FALSE(reader.next(value));
        }
    }
}

// A valid token far longer than memory reads exactly; the reader keeps only
// its start.
TEST(TokenReader, AHugeTokenReadsExactly) {
    struct Row {
        std::string head;
        char fill;
        std::string tail;
        double value;
    };
    const Row rows[] = {
        {"0.", '3', "", 1.0 / 3.0},
        {"-0.", '0', "1e4999", -0.0},
        {"0.", '9', "e-2", 0.01},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.head + row.fill + row.tail);
        RepeatedSource source(row.head, row.fill, 5 * kMiB, row.tail + " 0.5");
        TokenReader reader(source);
        double value = 0.0;
        ASSERT_TRUE(reader.next(value));
        EXPECT_EQ(std::signbit(value), std::signbit(row.value));
        EXPECT_EQ(value, row.value);
        EXPECT_EQ(reader.token(), (row.head + std::string(257, row.fill)).substr(0, 257));
        ASSERT_TRUE(reader.next(value));
        EXPECT_EQ(value, 0.5);
    }
    // Millions of integer digits: beyond the range of a double.
    RepeatedSource huge("1", '0', 5 * kMiB, "e-4999");
    TokenReader reader(huge);
    double value = 0.0;
    try {
        reader.next(value);
        ADD_FAILURE() << "no error";
    } catch (const TokenError& e) {
        EXPECT_EQ(e.text(), "1" + std::string(256, '0'));
        EXPECT_EQ(std::string(e.what()),
                  "'1" + std::string(63, '0') + "...' is not a valid floating point value");
    }
}

// A token is known to be bad at its first character that no number can
// have there; the reader stops at once instead of reading it to its end.
TEST(TokenReader, ReportsABadTokenWithoutReadingItToItsEnd) {
    struct Row {
        std::string head;
        char fill;
        std::string message;
    };
    const Row rows[] = {
        {"0.5\n12", 'x', "'12" + std::string(62, 'x') + "...'"},
        {"", '\0',
         "'" +
             [] {
                 std::string nuls;
                 for (int i = 0; i < 64; ++i) nuls += "\\x00";
                 return nuls;
             }() +
             "...'"},
        {"1" + std::string(3 * kMiB, '5') + ".", '.', "'1" + std::string(63, '5') + "...'"},
        {"1e499", '9', "'1e499" + std::string(59, '9') + "...'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const std::uint64_t endless = std::uint64_t{1} << 40;
        RepeatedSource source(row.head, row.fill, endless);
        TokenReader reader(source);
        double value = 0.0;
        try {
            while (reader.next(value)) {
            }
            ADD_FAILURE() << "no error";
        } catch (const TokenError& e) {
            EXPECT_EQ(std::string(e.what()), row.message + " is not a valid floating point value");
        }
        EXPECT_LE(source.taken(), row.head.size() + 2 * TokenReader::kBlockSize);
    }
}

TEST(LoadSamples, TheEndlessZerosOfTheNullDeviceAreOneBadToken) {
    if (!std::filesystem::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    try {
        LoadSamples("/dev/zero");
        FAIL() << "no error";
    } catch (const TokenError& e) {
        EXPECT_EQ(e.text(), std::string(257, '\0'));
        EXPECT_EQ(e.line(), 1u);
    }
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
        EXPECT_EQ(std::string(e.what()), missing + ": cannot open: " + testing::NoSuchFileText());
    }
    try {
        LoadSamples(folder.path());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.errorCode(), EISDIR);
        EXPECT_EQ(std::string(e.what()),
                  folder.path() + ": cannot open: " + testing::IsAFolderText());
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

}  // namespace
}  // namespace veltral
