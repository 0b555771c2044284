// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/sample_load.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>

#include "engine/ordered_pipeline.h"
#include "engine/parallel_blocks.h"
#include "engine/sample_conversion.h"
#include "engine/sample_scan.h"
#include "engine/text_chunk_reader.h"
#include "files/file_error.h"
#include "files/input_file.h"
#include "files/sample_reader.h"
#include "files/sample_text.h"
#include "words/encoder.h"

namespace veltral {
namespace {

// Bytes of the file each counting step reads, on the worker's stack.
constexpr std::size_t kCountBlock = std::size_t{1} << 17;

// The tokens of a regular file from its start, as TokenReader finds them (a
// byte-order mark skipped, the text ended by the first 0x1A byte), counted
// in parallel over blocks read at their offsets: a block's count needs only
// the byte before it.
std::uint64_t CountFileTokens(const InputFile& file, int threads) {
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(file.size(), 0));
    struct Counted {
        std::uint64_t tokens = 0;
        bool endsText = false;  // holds a 0x1A byte
    };
    std::vector<Counted> blocks(BlockCount(static_cast<std::size_t>(size), kCountBlock));
    ForEachBlock(static_cast<std::size_t>(size), kCountBlock, threads,
                 [&](std::size_t begin, std::size_t end, std::size_t block) {
                     char buffer[kCountBlock + 1];
                     // With the byte before the block, or a space at the start.
                     const std::size_t from = begin == 0 ? 0 : begin - 1;
                     std::size_t got = 0;
                     while (from + got < end) {
                         const std::size_t n =
                             file.readAt(from + got, buffer + got, end - from - got);
                         if (n == 0) break;
                         got += n;
                     }
                     const char* text = buffer + (begin - from);
                     const char* const last = buffer + got;
                     bool afterSpace = begin == 0 || IsSampleSpace(buffer[0]);
                     if (begin == 0) text += ByteOrderMarkLength(std::string_view(buffer, got));
                     const char* stop = FindEndOfText(text, static_cast<std::size_t>(last - text));
                     blocks[block].endsText = stop != nullptr;
                     blocks[block].tokens =
                         CountTokenStarts(text, stop != nullptr ? stop : last, afterSpace);
                 });
    std::uint64_t tokens = 0;
    for (const Counted& block : blocks) {
        tokens += block.tokens;
        if (block.endsText) break;
    }
    return tokens;
}

// The second reading of a regular file, with the arrays in place: each chunk
// parsed and encoded into its part of them, where the counts of the chunks
// before it say.
class LoadJob : public PipelineJob {
  public:
    LoadJob(ByteSource& source, const EngineOptions& engine, char separator, LimitMode mode,
            ConversionTable& into)
        : reader_(source, engine.chunkBytes, separator),
          separator_(separator),
          mode_(mode),
          into_(into),
          slots_(OrderedPipeline::SlotsFor(engine.threads)) {}

    // The samples stored.
    std::uint64_t count() const noexcept { return count_; }

    bool produce(std::size_t index) override {
        Slot& slot = slots_[index];
        if (!slot.buffer)
            slot.buffer.reset(new char[reader_.chunkBytes()]);  // a small file takes one
        if (!reader_.next(slot.buffer.get(), slot.chunk)) return false;
        slot.count = 0;
        slot.beyond = false;
        slot.fault = SampleFault{};
        return true;
    }

    bool inputEnded() const noexcept override { return reader_.ended(); }

    Step process(std::size_t index, ChunkOrder& order) override {
        Slot& slot = slots_[index];
        std::uint64_t first = 0;
        if (order.parallel()) {
            order.publishCount(CountTokens(slot.chunk));
            first = order.itemsBefore();
        } else {
            first = count_;  // one thread: every chunk before is delivered
        }
        const std::uint64_t room = into_.values.size();
        double* const values = into_.values.data();
        std::uint16_t* const words = into_.codes.data();
        const LimitMode mode = mode_;
        ScanCursor cursor(slot.chunk);
        ScanSamples(slot.chunk, cursor, separator_, slot.fault,
                    [&](double value, std::string_view, std::size_t) {
                        const std::uint64_t at = first + slot.count;
                        if (at >= room) {  // more samples than were counted
                            slot.beyond = true;
                            return Take::Fault;
                        }
                        values[at] = value;
                        words[at] = static_cast<std::uint16_t>(EncodeWord(value, mode));
                        ++slot.count;
                        return Take::Next;
                    });
        slot.lines = cursor.lines;
        return Step::Done;
    }

    void deliver(std::size_t index) override {
        Slot& slot = slots_[index];
        count_ += slot.count;
        bytes_ = slot.chunk.endOffset;
        if (slot.fault.kind == SampleFault::Kind::NotANumber) {
            throw TokenError(slot.fault.token, lines_ + slot.fault.line);
        }
        if (slot.beyond) changed_ = true;
        lines_ += slot.lines;
        if (progress_) progress_(bytes_);
    }

    bool changed() const noexcept { return changed_; }
    void onProgress(std::function<void(std::uint64_t)> progress) {
        progress_ = std::move(progress);
    }

  private:
    // On cache lines of its own, away from the other workers' slots.
    struct alignas(64) Slot {
        std::unique_ptr<char[]> buffer;
        TextChunk chunk;
        std::uint64_t count = 0;
        bool beyond = false;  // the file holds more samples than were counted
        std::size_t lines = 0;
        SampleFault fault;
    };

    TextChunkReader reader_;
    char separator_;
    LimitMode mode_;
    ConversionTable& into_;
    std::vector<Slot> slots_;
    std::uint64_t count_ = 0;
    std::uint64_t bytes_ = 0;
    std::size_t lines_ = 0;
    bool changed_ = false;
    std::function<void(std::uint64_t)> progress_;
};

// A stream, read once: the values and words grow as they come.
class GrowingSink : public ConversionSink {
  public:
    explicit GrowingSink(ConversionTable& into) : into_(into) {}
    void words(std::span<const double> values, std::span<const std::uint64_t> words) override {
        into_.values.insert(into_.values.end(), values.begin(), values.end());
        for (const std::uint64_t word : words)
            into_.codes.push_back(static_cast<std::uint16_t>(word));
    }

  private:
    ConversionTable& into_;
};

}  // namespace

ConversionTable LoadWindowSamples(const std::string& path, LimitMode mode,
                                  const EngineOptions& engine, char separator,
                                  const std::function<void(double)>& progress) {
    const EngineOptions checked = Checked(engine);
    ConversionTable samples;
    InputFile file(path);
    if (file.size() < 0) {
        SampleConversion conversion;
        conversion.mode = mode == LimitMode::Round ? RoundingMode::Round : RoundingMode::Trunc;
        conversion.words = conversion.values = true;
        conversion.separator = separator;
        conversion.fillChunks = false;
        GrowingSink sink(samples);
        ConvertSamples(file, conversion, sink, checked);
        samples.values.shrink_to_fit();
        samples.codes.shrink_to_fit();
        return samples;
    }
    if (progress) progress(0.0);
    std::uint64_t count = 0;
    {
        // A descriptor of its own: reading at offsets moves the position
        // on some platforms (Windows), and the second reading starts at 0.
        const InputFile counted(path);
        count = CountFileTokens(counted, checked.threads);
    }
    samples.values.resize(count);
    samples.codes.resize(count);
    const double total = static_cast<double>(std::max<std::int64_t>(file.size(), 1));
    LoadJob loading(file, checked, separator, mode, samples);
    loading.onProgress([&](std::uint64_t bytes) {
        if (progress) progress(std::min(static_cast<double>(bytes) / total, 1.0));
    });
    OrderedPipeline::Run(loading, checked.threads);
    if (loading.changed() || loading.count() != count) {
        throw FileError(FileError::Action::Read, path, EIO);
    }
    if (progress) progress(1.0);
    return samples;
}

}  // namespace veltral
