// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert_options.h"
#include "engine/engine_options.h"
#include "engine/sample_conversion.h"
#include "files/output_file.h"
#include "files/sample_spool.h"
#include "formats/memory_formats.h"
#include "progress_line.h"

namespace veltral::cli {

// The layout of the output file in `format` for the options.
MemoryLayout LayoutFor(const ConvertOptions& options, MemoryFormat format);

// Where words wait when they cannot go straight to the output: beside the
// output file, or in the temporary folder (TemporaryFolder) for standard output.
std::string SpoolFolder(const ConvertOptions& options);

// The engine's settings for the options: -j (one thread for typed input,
// which is converted as it comes) and the chunk size.
EngineOptions EngineFor(const ConvertOptions& options);

// How the results of a conversion or a decoding reach the output file in
// the options' format: a line format as the text the workers wrote, passed
// straight on; any other format word by word through its writer, on the
// calling thread, by way of a spool when its header holds the count or when
// standard output must stay empty until every value is known to fit.
class WordOutput : public ConversionSink {
  public:
    WordOutput(const ConvertOptions& options, OutputFile& file, ProgressLine& progress);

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
