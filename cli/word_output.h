#pragma once

#include <cstdint>
#include <string>

#include "convert_options.h"
#include "files/output_file.h"
#include "files/sample_spool.h"
#include "formats/memory_formats.h"
#include "line_pipeline.h"

namespace veltral::cli {

// Text gathered in chunks and handed to an output file. On cache lines of
// its own: the writer thread changes the text's size on every line, and a
// local of the reading thread beside it would bounce between the cores.
class alignas(64) ChunkedOutput {
  public:
    static constexpr std::size_t kChunk = 1 << 16;

    explicit ChunkedOutput(OutputFile& file) : file_(file) { text.reserve(kChunk + 512); }
    void flushIfFull() {
        if (text.size() >= kChunk) {
            file_.write(text);
            text.clear();
        }
    }
    // Hands the text gathered so far to the file.
    void flush() {
        file_.write(text);
        text.clear();
    }
    void commit() {
        flush();
        file_.commit();
    }

    std::string text;

  private:
    OutputFile& file_;
};

// The layout of the output file in `format` for the options.
MemoryLayout LayoutFor(const ConvertOptions& options, MemoryFormat format);

// Where words wait when they cannot go straight to the output: beside the
// output file, or in the temporary folder (TemporaryFolder) for standard output.
std::string SpoolFolder(const ConvertOptions& options);

// The words that produce(emit) hands to emit(value, word), in order, through
// `writer`: straight to the output (formatted on a second thread), or by way
// of a spool when the header holds the count, or when standard output must
// stay empty until every value is known to fit.
template <typename Produce>
void WriteWords(Produce&& produce, const ConvertOptions& options, MemoryFileWriter& writer,
                ChunkedOutput& out) {
    const bool spooled =
        writer.needsCount() || (options.output.empty() && options.overflow == OverflowMode::Error &&
                                options.job != ConvertOptions::Job::DecodeFile);
    if (spooled) {
        std::uint64_t row = 0;
        SampleSpool spool(SpoolFolder(options), ShowsValues(options.format),
                          options.word.bits > 32 ? 8 : 4);
        produce([&](double value, std::uint64_t word) { spool.append(value, word); });
        writer.begin(out.text, spool.count());
        spool.forEach([&](double value, std::uint64_t word) {
            writer.append(out.text, ++row, value, word);
            out.flushIfFull();
        });
    } else {
        writer.begin(out.text, 0);
        LinePipeline lines([&](std::uint64_t line, double value, std::uint64_t word) {
            writer.append(out.text, line, value, word);
            out.flushIfFull();
        });
        produce([&](double value, std::uint64_t word) { lines.push(value, word); });
        lines.finish();
    }
    writer.finish(out.text);
}

}  // namespace veltral::cli
