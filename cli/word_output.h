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
#include "engine/engine_options.h"
#include "engine/sample_conversion.h"
#include "files/output_file.h"
#include "files/sample_spool.h"
#include "formats/memory_formats.h"
#include "progress_line.h"

namespace veltral::cli {

// Whether the words can be counted before the run that writes them, by a
// reading of their own on every thread (a sample file; a word file whose
// reader reads it on every thread), or only as they come (a stream; a word
// file read in order).
enum class WordCount { Ahead, AsTheyCome };

// How the results of a conversion or a decoding reach the output file in
// its layout: a line format as the text the workers wrote, passed straight
// on; a memory file whose words' text is written apart from its writer
// (MemoryFileWriter::writesApart) as the text the workers wrote, its count,
// where its header holds one, told first (a file's samples counted ahead);
// words that wait in a spool (in `spoolFolder`: a count the header holds
// and that is not known first, or output that holds back until every value
// is known to fit) formatted at the end, on the engine's threads when the
// writer writes them apart; any other format word by word through its
// writer, on the calling thread.
class WordOutput : public ConversionSink {
  public:
    WordOutput(const OutputPlan& output, const std::string& spoolFolder, OutputFile& file,
               ProgressLine& progress, const EngineOptions& engine, WordCount count);

    // True when the number of samples must be told (setCount) before
    // begin().
    bool needsCount() const noexcept { return workers_ && writer_->needsCount(); }
    void setCount(std::uint64_t count) noexcept { count_ = count; }

    // Asks a conversion or a decoding (SampleConversion, WordDecoding) for
    // what this output takes: its line format's text, its writer's words'
    // text, or else the words and, for a spooled grid or table, their values.
    template <typename Plan>
    void askFor(Plan& plan) const {
        if (lines_) {
            plan.lines.push_back(layout_);
            return;
        }
        if constexpr (requires { plan.writer; }) {
            if (workers_) {
                plan.writer = writer_.get();
                return;
            }
        }
        plan.words = true;
        plan.values = ShowsValues(layout_.format);
    }

    // Writes the file's beginning; call before the engine runs.
    void begin();
    void text(std::size_t output, std::string_view text) override;
    void words(std::span<const double> values, std::span<const std::uint64_t> words) override;
    void progress(std::uint64_t bytes) override;
    // Writes the words that waited in the spool and the file's end, then
    // commits the file. `words`: the words the run gave, which must be the
    // count told before (an input that changed between the two readings
    // fails).
    void finish(std::uint64_t words);
    // After a fault in the input: standard output (or another output
    // written in place) gets exactly the text of the words before it, and
    // a spooled output nothing (OutputFile::keepWritten). Never throws: the
    // fault is the error to tell.
    void keepWritten() noexcept;

  private:
    void flushIfFull();

    OutputFile& file_;
    ProgressLine& progress_;
    EngineOptions engine_;
    MemoryLayout layout_;
    std::unique_ptr<MemoryFileWriter> writer_;
    bool lines_ = false;
    bool workers_ = false;  // the workers write the words' text
    std::uint64_t count_ = 0;
    std::optional<SampleSpool> spool_;
    std::string text_;  // the writer's output, handed on in pieces
    std::uint64_t row_ = 0;
};

}  // namespace veltral::cli
