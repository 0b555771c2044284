// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The samples of a file counted ahead of its conversion, in pieces read on
// several threads: as many as TokenReader reads, for pieces of every size
// down to one byte, so that tokens, a byte-order mark and the end-of-text
// byte fall on every border.
#include "engine/sample_count.h"

#include <gtest/gtest.h>

#include <string>

#include "files/descriptor.h"
#include "files/sample_reader.h"
#include "piece_source.h"
#include "temp_folder.h"

namespace veltral {
namespace {

using testing::TempFolder;

std::uint64_t ReaderCount(const std::string& text) {
    testing::PieceSource source(text);
    TokenReader reader(source);
    std::uint64_t count = 0;
    double value = 0.0;
    try {
        while (reader.next(value)) ++count;
    } catch (const TokenError&) {
        ++count;  // a bad token is a token too
        while (true) {
            try {
                if (!reader.next(value)) break;
                ++count;
            } catch (const TokenError&) {
                ++count;
            }
        }
    }
    return count;
}

TEST(CountSamples, AsManyAsTheTokenReaderReads) {
    const std::string longToken = "0." + std::string(5000, '7');
    struct Row {
        const char* name;
        std::string text;
        std::uint64_t count;
    };
    const Row rows[] = {
        {"empty", "", 0},
        {"white space only", " \r\n\t\n\v\f", 0},
        {"lines", "0.5\r\n-0.25\r\n0.125\r\n", 3},
        {"no line end at the end", "0.5\n-0.25\n0.125", 3},
        {"space before", "\n\n  0.5 0.25", 2},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "0.5\n0.25\n",
         2},
        {"a byte-order mark and a space", "\xEF\xBB\xBF 0.5\n", 1},
        {"a byte-order mark alone", "\xEF\xBB\xBF", 0},
        {"a byte-order mark later", "0.5 \xEF\xBB\xBF 1", 3},
        {"end of text",
         "0.5\n0.25\x1A"
         "0.125 9 9 9",
         2},
        {"end of text inside a token",
         "0.5 12\x1A"
         "34 5",
         2},
        {"end of text first",
         "\x1A"
         "0.5",
         0},
        {"end of text twice", "1 \x1A 2 \x1A 3", 1},
        {"long tokens", longToken + "\n1\n-" + longToken + "e-300 " + longToken, 4},
        {"a bad token", "0.5 abc 0.1", 3},
        {"a NUL byte", std::string("0.5\n0.5\0\n", 9), 2},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(ReaderCount(row.text), row.count);
        const std::string path = folder.write("samples.txt", row.text);
        const int fd = OpenForReading(path);
        for (const int threads : {1, 3, 8}) {
            for (const std::uint64_t piece : {1u, 2u, 3u, 5u, 64u, 4096u, 1u << 22}) {
                SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " +
                             std::to_string(piece));
                EXPECT_EQ(CountSamples(fd, row.text.size(), path, threads, piece), row.count);
            }
        }
        CloseDescriptor(fd);
    }
}

}  // namespace
}  // namespace veltral
