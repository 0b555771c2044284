// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Words that a reader takes in order, formatted on several threads as a
// memory file's writer writes them apart: the file of its appends, for
// every number of threads; after a fault, the text of the words before it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "captured_output.h"
#include "engine/word_decoding.h"
#include "formats/word_reader.h"
#include "piece_source.h"
#include "same_text.h"
#include "writer_layouts.h"

namespace veltral {
namespace {

struct Input {
    const char* name;
    MemoryFormat format;
    std::string text;
};

// Files of 20000 16-bit words in formats that a reader takes in order, and
// one that goes wrong after most of them.
std::vector<Input> Inputs() {
    std::mt19937_64 random(9);
    std::vector<std::uint64_t> words(20000);
    for (std::uint64_t& word : words) word = random() & 0xFFFF;
    std::vector<Input> inputs;
    for (const MemoryFormat format : {MemoryFormat::Coe, MemoryFormat::Ihex, MemoryFormat::C}) {
        const std::string text =
            testing::AppendedFile(testing::Layout(format, {}, LineEnd::Lf), words, true);
        inputs.push_back({"the writer's file", format, text});
    }
    std::string coe = inputs[0].text;
    coe.insert(coe.size() - 1000, "0x1G,\n");
    inputs.push_back({"a bad word late", MemoryFormat::Coe, coe});
    return inputs;
}

TEST(DecodeWordFile, AWritersWordsAreItsAppendsOnEveryThreadCount) {
    for (const Input& input : Inputs()) {
        WordReadOptions options;
        std::vector<std::uint64_t> plain;
        std::string error;
        try {
            testing::PieceSource source(input.text);
            const auto reader = MakeWordReader(input.format, source, options);
            for (std::uint64_t word = 0; reader->next(word);) plain.push_back(word);
        } catch (const WordFileError& e) {
            error = e.what();
        }
        for (const MemoryLayout& layout : testing::WriterLayouts()) {
            if (layout.word.bits != 16) continue;  // the words' own
            const bool ended = error.empty();
            const std::string expected = testing::AppendedFile(layout, plain, ended);
            for (const int threads : {1, 3, 8}) {
                SCOPED_TRACE(std::string(MemoryFormatName(layout.format)) + " of " + input.name +
                             " in " + std::string(MemoryFormatName(input.format)) + " on " +
                             std::to_string(threads) + " threads");
                std::string engineError;
                const std::string written = testing::WriterFile(
                    layout, plain.size(), ended, [&](MemoryFileWriter& writer, std::string& text) {
                        testing::PieceSource source(input.text);
                        const auto reader = MakeWordReader(input.format, source, options);
                        WordDecoding decoding;
                        decoding.writer = &writer;
                        testing::CapturedOutput output;
                        output.texts.resize(1);
                        testing::CapturingSink sink(output);
                        try {
                            EXPECT_EQ(DecodeWordFile(*reader, decoding, sink, {threads}),
                                      plain.size());
                        } catch (const WordFileError& e) {
                            engineError = e.what();
                        }
                        text += output.texts[0];
                    });
                EXPECT_EQ(engineError, error);
                EXPECT_TRUE(testing::SameText(written, expected));
            }
        }
    }
}

}  // namespace
}  // namespace veltral
