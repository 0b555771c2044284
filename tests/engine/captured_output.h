// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sample_conversion.h"
#include "formats/memory_formats.h"

namespace veltral::testing {

// What an engine run handed to its sink: each output's text, the words and
// their values.
struct CapturedOutput {
    std::vector<std::string> texts;
    std::vector<double> values;
    std::vector<std::uint64_t> words;

    bool operator==(const CapturedOutput&) const = default;
};

// A sink that keeps what it is handed in a CapturedOutput (whose texts must
// already have one place for each output), and checks that progress never
// goes back.
class CapturingSink : public ConversionSink {
  public:
    explicit CapturingSink(CapturedOutput& output) : output_(output) {}
    void text(std::size_t output, std::string_view text) override {
        output_.texts.at(output) += text;
    }
    void words(std::span<const double> values, std::span<const std::uint64_t> words) override {
        ASSERT_EQ(values.size(), words.size());
        output_.values.insert(output_.values.end(), values.begin(), values.end());
        output_.words.insert(output_.words.end(), words.begin(), words.end());
    }
    void progress(std::uint64_t bytes) override {
        EXPECT_GE(bytes, lastProgress_);
        lastProgress_ = bytes;
    }

  private:
    CapturedOutput& output_;
    std::uint64_t lastProgress_ = 0;
};

// A line output of `format` for `word`.
inline MemoryLayout Layout(MemoryFormat format, const WordFormat& word = {},
                           LineEnd eol = LineEnd::CrLf) {
    MemoryLayout layout;
    layout.format = format;
    layout.word = word;
    layout.eol = eol;
    return layout;
}

}  // namespace veltral::testing
