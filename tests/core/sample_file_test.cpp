// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Samples handed on block by block, and the messages that name a line.
#include "files/sample_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_error.h"
#include "temp_folder.h"

namespace veltral {
namespace {

// Keeps what it was handed, and how.
class RecordingSink : public SampleSink {
  public:
    void begin(std::int64_t fileSize) override {
        ++begins;
        size = fileSize;
    }
    void take(std::span<const double> samples) override {
        EXPECT_LE(samples.size(), kBlock);
        blocks.push_back(samples.size());
        values.insert(values.end(), samples.begin(), samples.end());
    }
    int begins = 0;
    std::int64_t size = 0;
    std::vector<std::size_t> blocks;
    std::vector<double> values;
};

TEST(ReadSamples, HandsEverySampleOnInOrderInBlocks) {
    testing::TempFolder folder;
    std::string text;
    std::vector<double> expected;
    for (std::size_t i = 0; i < 2 * SampleSink::kBlock + 3; ++i) {
        text += std::to_string(i) + ".5\n";
        expected.push_back(static_cast<double>(i) + 0.5);
    }
    const std::string path = folder.write("samples.dat", text);
    RecordingSink sink;
    ReadSamples(path, '.', sink);
    EXPECT_EQ(sink.begins, 1);
    EXPECT_EQ(sink.size, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(sink.values, expected);
    EXPECT_EQ(sink.blocks, (std::vector<std::size_t>{SampleSink::kBlock, SampleSink::kBlock, 3}));
    EXPECT_EQ(LoadSamples(path), expected);
}

TEST(ReadSamples, ABadTokenStopsTheReading) {
    testing::TempFolder folder;
    const std::string path = folder.write("bad.dat", "0.5 0.25\n\n1x 3\n");
    RecordingSink sink;
    try {
        ReadSamples(path, '.', sink);
        FAIL() << "no error";
    } catch (const TokenError& e) {
        EXPECT_EQ(e.line(), 3u);
        EXPECT_EQ(e.text(), "1x");
        EXPECT_EQ(LineMessage(path, e.line(), e.what()),
                  path + ":3: '1x' is not a valid floating point value");
    }
    EXPECT_THROW(ReadSamples(folder.file("missing.dat"), '.', sink), FileError);
}

TEST(FileError, ProblemIsTheMessageWithoutThePath) {
    const FileError error(FileError::Action::Replace, "out/taps.coe", ENOSPC);
    EXPECT_EQ(std::string(error.what()), "out/taps.coe: " + error.problem());
    EXPECT_EQ(error.problem(), "cannot replace: " + error.reason());
}

}  // namespace
}  // namespace veltral
