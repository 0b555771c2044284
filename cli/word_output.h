// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert_plan.h"
#include "engine/sample_conversion.h"
#include "files/output_file.h"
#include "files/sample_spool.h"
#include "formats/memory_formats.h"
#include "progress_line.h"

namespace veltral::cli {

// How the results of a conversion or a decoding reach the output file in
// its layout: a line format as the text the workers wrote, passed straight
// on; any other format word by word through its writer, on the calling
// thread, by way of a spool (in `spoolFolder`) when its header holds the
// count or when the output holds back until every value is known to fit.
class WordOutput : public ConversionSink {
  public:
    WordOutput(const OutputPlan& output, const std::string& spoolFolder, OutputFile& file,
               ProgressLine& progress);

    // Asks a conversion or a decoding (SampleConversion, WordDecoding) for
    // what this output takes: its line format's text, or else the words and,
    // for a spooled grid or table, their values.
    template <typename Plan>
    void askFor(Plan& plan) const {
        if (lines_) {
            plan.lines.push_back(layout_);
        } else {
            plan.words = true;
            plan.values = ShowsValues(layout_.format);
        }
    }

    // Writes the file's beginning; call before the engine runs.
    void begin();
    void text(std::size_t output, std::string_view text) override;
    void words(std::span<const double> values, std::span<const std::uint64_t> words) override;
    void progress(std::uint64_t bytes) override;
    // Writes the words that waited in the spool and the file's end, then
    // commits the file.
    void finish();

  private:
    void flushIfFull();

    OutputFile& file_;
    ProgressLine& progress_;
    MemoryLayout layout_;
    std::unique_ptr<MemoryFileWriter> writer_;
    bool lines_ = false;
    std::optional<SampleSpool> spool_;
    std::string text_;  // the writer's output, handed on in pieces
    std::uint64_t row_ = 0;
};

}  // namespace veltral::cli
