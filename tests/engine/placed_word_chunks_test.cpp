// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// A file's text cut into chunks found at their places: together the whole
// text, each within the chunk size, those placed ending at a line feed, and
// a file that no longer holds a placed chunk's bytes an error.
#include "engine/placed_word_chunks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace veltral {
namespace {

TEST(PlacedWordChunks, CutTheWholeTextPlacingChunksThatEndAtALineFeed) {
    std::string lines;
    for (int i = 0; i < 400; ++i) lines += std::to_string(i * 7919) + "    0x1    1\r\n";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"lines", lines},
        {"lines without a last line feed", lines + "0.5 0x1 1"},
        {"blanks longer than a probe", std::string(9000, ' ') + lines},
        {"one long token", std::string(9000, 'x')},
        {"empty", ""},
    };
#if defined(VELTRAL_FEW_SPREADS)
    // Under Wine every read is a call to Wine's server: chunks of some lines.
    const std::size_t sizes[] = {64, PlacedWordChunks::kProbeBytes, 5000};
#else
    const std::size_t sizes[] = {1, 5, 64, PlacedWordChunks::kProbeBytes, 5000};
#endif
    testing::TempFolder folder;
    for (const Case& c : cases) {
        for (const std::size_t chunkBytes : sizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunkBytes));
            const InputFile file(folder.write("text", c.text));
            PlacedWordChunks chunks(file, 0, chunkBytes);
            std::vector<char> buffer(chunkBytes);
            std::string joined;
            int placed = 0;
            bool last = false;
            for (;;) {
                WordChunk chunk;
                ChunkPlace place;
                if (chunks.nextPlace(place)) {
                    ++placed;
                    PlacedWordChunks::Read(file, place, buffer.data(), chunk);
                    ASSERT_FALSE(chunk.last);
                    ASSERT_EQ(chunk.end[-1], '\n');
                } else if (!chunks.next(buffer.data(), chunk)) {
                    break;
                }
                ASSERT_FALSE(last) << "a chunk after the last";
                ASSERT_LE(static_cast<std::size_t>(chunk.end - chunk.begin), chunkBytes);
                joined.append(chunk.begin, chunk.end);
                EXPECT_EQ(chunk.endOffset, joined.size());
                last = chunk.last;
            }
            EXPECT_TRUE(last);
            EXPECT_TRUE(joined == c.text) << "the chunks are not the text";
            // Lines of 18 bytes in chunks of 64: nearly every chunk placed.
            if (c.text == lines && chunkBytes == 64) {
                EXPECT_GT(placed, 100);
            }
        }
    }
}

TEST(PlacedWordChunks, AFileCutShortAfterAPlaceIsAnError) {
    testing::TempFolder folder;
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "0.5    0x4000    0100000000000000\n";
    const std::string path = folder.write("words", lines);
    const InputFile file(path);
    PlacedWordChunks chunks(file, 0, 1000);
    ChunkPlace place;
    ASSERT_TRUE(chunks.nextPlace(place));
    ASSERT_TRUE(chunks.nextPlace(place));
    std::filesystem::resize_file(testing::PathOf(path), place.offset + 10);
    std::vector<char> buffer(1000);
    WordChunk chunk;
    try {
        PlacedWordChunks::Read(file, place, buffer.data(), chunk);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), path + ": the input changed while it was read");
    }
}

}  // namespace
}  // namespace veltral
