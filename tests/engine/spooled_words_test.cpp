// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Words that waited in a spool, formatted on several threads as their
// writer writes them apart, give the file of its appends, for every writer,
// a spool of no words, of a few, and of more than a block of the spool's
// file and many of the formatting's.
#include "engine/spooled_words.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "captured_output.h"
#include "same_text.h"
#include "temp_folder.h"
#include "writer_layouts.h"

namespace veltral {
namespace {

TEST(WriteSpooledWords, GivesTheFileOfTheWritersAppends) {
    testing::TempFolder folder;
    for (const MemoryLayout& layout : testing::WriterLayouts()) {
        for (const std::size_t count :
             {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{300000}}) {
            std::mt19937_64 random(count);
            std::vector<std::uint64_t> words(count);
            for (std::uint64_t& word : words) word = random() & layout.word.wordMask();
            const std::string expected = testing::AppendedFile(layout, words, true);
            for (const int threads : {1, 3, 8}) {
                SCOPED_TRACE(std::string(MemoryFormatName(layout.format)) + ", " +
                             std::to_string(count) + " words on " + std::to_string(threads) +
                             " threads");
                SampleSpool spool(folder.path(), false, layout.word.bits > 32 ? 8 : 4);
                for (const std::uint64_t word : words) spool.append(0.0, word);
                const std::string written = testing::WriterFile(
                    layout, count, true, [&](MemoryFileWriter& writer, std::string& text) {
                        testing::CapturedOutput output;
                        output.texts.resize(1);
                        testing::CapturingSink sink(output);
                        WriteSpooledWords(spool, writer, sink, EngineOptions{threads});
                        text += output.texts[0];
                    });
                EXPECT_TRUE(testing::SameText(written, expected));
            }
        }
    }
}

}  // namespace
}  // namespace veltral
