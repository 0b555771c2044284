// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Cutting a sample file's text into chunks: every chunk ends at whitespace,
// their text is the file's text without the byte-order mark and without
// what follows a 0x1A byte, tokens longer than a chunk are read whole, and
// the tokens are counted as TokenReader finds them.
#include "engine/text_chunk_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "files/sample_text.h"
#include "piece_source.h"
#include "words/shown_token.h"

namespace veltral {
namespace {

using testing::PieceSource;
using testing::RepeatedSource;

// The tokens of `text`, one byte at a time.
std::uint64_t PlainCount(const std::string& text) {
    std::uint64_t count = 0;
    bool afterSpace = true;
    for (const char c : text) {
        const bool space = IsSampleSpace(c);
        if (!space && afterSpace) ++count;
        afterSpace = space;
    }
    return count;
}

TEST(CountTokens, CountsAsOneByteAtATime) {
    std::mt19937 random(3);
    // Bytes drawn mostly from the whitespace and its neighbours, so that the
    // word-at-a-time test meets every kind of byte in every position.
    const std::string alphabet =
        std::string(" \t\n\v\f\r\x08\x0E\x1F!\xA0\x89\x8D\xFF", 14) + "0.5";
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 80, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        TextChunk chunk;
        chunk.begin = text.data();
        chunk.end = text.data() + text.size();
        ASSERT_EQ(CountTokens(chunk), PlainCount(text)) << "round " << round;
    }
    // Long texts, whose per-byte sums run over many words: a token in every
    // other byte (the most a byte's sum takes), and random ones, of lengths
    // around the blocks of words summed at once.
    const std::size_t kLengths[] = {2039, 2040, 2041, 2048, 4087, 4096, 30001};
    for (const std::size_t length : kLengths) {
        SCOPED_TRACE(length);
        std::string dense(length, ' ');
        for (std::size_t i = 0; i < length; i += 2) dense[i] = '1';
        std::string mixed(length, ' ');
        for (char& c : mixed) c = alphabet[random() % alphabet.size()];
        for (const std::string& text : {dense, mixed}) {
            TextChunk chunk;
            chunk.begin = text.data();
            chunk.end = text.data() + text.size();
            EXPECT_EQ(CountTokens(chunk), PlainCount(text));
        }
    }
    // Every byte value, after and before a space.
    for (int c = 0; c < 256; ++c) {
        const std::string text = std::string(" ") + static_cast<char>(c) + "        ";
        TextChunk chunk;
        chunk.begin = text.data();
        chunk.end = text.data() + text.size();
        EXPECT_EQ(CountTokens(chunk), PlainCount(text)) << "byte " << c;
    }
}

struct Cut {
    std::string text;   // every chunk's text, joined
    std::string longs;  // every long token's kept text and status, joined
    bool chunksEndAtWhitespace = true;
};

Cut CutAll(ByteSource& source, std::size_t chunkBytes, bool fill) {
    TextChunkReader reader(source, chunkBytes, '.', fill);
    std::string buffer(chunkBytes, '\0');
    TextChunk chunk;
    Cut cut;
    while (reader.next(buffer.data(), chunk)) {
        EXPECT_LE(static_cast<std::size_t>(chunk.end - chunk.begin), chunkBytes);
        if (chunk.longToken) {
            cut.longs += chunk.longText + (chunk.longStatus == ParseStatus::Ok ? "=ok;" : "=bad;");
            continue;
        }
        cut.text.append(chunk.begin, chunk.end);
        if (!reader.ended() && chunk.begin != chunk.end && !IsSampleSpace(chunk.end[-1])) {
            cut.chunksEndAtWhitespace = false;
        }
    }
    EXPECT_TRUE(reader.ended());
    return cut;
}

TEST(TextChunkReader, ChunksHoldTheTextCutAtWhitespace) {
    struct Row {
        const char* name;
        std::string input;
        std::string whole;  // what chunks of 4 KiB hold
        std::string text;   // what chunks of 8 bytes hold, but for long tokens
        std::string longs;  // their long tokens
    };
    const Row rows[] = {
        {"lines", "0.5\r\n-0.25\r\n0.125\r\n", "0.5\r\n-0.25\r\n0.125\r\n",
         "0.5\r\n-0.25\r\n0.125\r\n", ""},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "0.5 1",
         "0.5 1", "0.5 1", ""},
        {"a mark later", "0.5 \xEF\xBB\xBF", "0.5 \xEF\xBB\xBF", "0.5 \xEF\xBB\xBF", ""},
        {"end of text",
         "0.5\n1\x1A"
         "2 3",
         "0.5\n1", "0.5\n1", ""},
        {"a long token", "1 123456789012 2", "1 123456789012 2", "1  2", "123456789012=ok;"},
        // Nothing after a bad token is wanted.
        {"a long bad token", "1 1234567890x2 2", "1 1234567890x2 2", "1 ", "1234567890x2=bad;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            SCOPED_TRACE("reads of " + std::to_string(piece));
            PieceSource whole(row.input, piece);
            const Cut big = CutAll(whole, 4096, piece == 0);
            EXPECT_EQ(big.text, row.whole);
            EXPECT_EQ(big.longs, "");
            PieceSource small(row.input, piece);
            const Cut cut = CutAll(small, 8, piece == 0);
            EXPECT_EQ(cut.text, row.text);
            EXPECT_EQ(cut.longs, row.longs);
            EXPECT_TRUE(cut.chunksEndAtWhitespace);
        }
    }
}

// A bad token of endless bytes is read only as far as its message shows.
TEST(TextChunkReader, AnEndlessBadTokenEndsTheText) {
    RepeatedSource source("0.5\n", '\0', std::uint64_t{1} << 40);
    const Cut cut = CutAll(source, 64, true);
    EXPECT_EQ(cut.text, "0.5\n");
    EXPECT_EQ(cut.longs, std::string(kTokenTextKept, '\0') + "=bad;");
    EXPECT_LT(source.taken(), 2048u);
}

}  // namespace
}  // namespace veltral
