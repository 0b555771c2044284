// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/ordered_pipeline.h"
#include "engine/placed_word_chunks.h"
#include "engine/record_seams.h"
#include "engine/text_buffer.h"
#include "engine/text_chunk_reader.h"
#include "engine/word_chunk_reader.h"
#include "engine/word_decoding.h"
#include "engine/writer_text.h"
#include "formats/word_line_parser.h"
#include "formats/word_lines.h"
#include "words/word_value.h"

namespace veltral {
namespace {

// A chunk's text output is handed on when it comes within a batch of lines
// of kTextCap (all outputs together), its words when there are this many.
constexpr std::size_t kWordCap = std::size_t{1} << 15;
// Words parsed at a time, then formatted.
constexpr std::size_t kBatch = 256;
// The most line formats one decoding writes.
constexpr std::size_t kMaxLineOutputs = 3;

// Reads the whole of `chunk` with `parser`, which is left where the chunk
// leaves the text, and returns the number of its words up to the first fault;
// `batch` takes the words themselves, a batch at a time.
std::uint64_t ReadThrough(WordLineParser& parser, const WordChunk& chunk,
                          std::array<std::uint64_t, kBatch>& batch) {
    std::uint64_t words = 0;
    std::size_t count = 0;
    for (const char* p = chunk.begin; p != chunk.end && !parser.fault(); words += count) {
        p = parser.read(p, chunk.end, batch.data(), batch.size(), count);
    }
    if (chunk.last) words += parser.finish(batch.data());
    return words;
}

class TextDecodeJob : public PipelineJob {
  public:
    TextDecodeJob(ByteSource& source, MemoryFormat format, const WordFormat& word,
                  const WordDecoding& decoding, ConversionSink& sink, const EngineOptions& engine,
                  bool fillChunks, const InputFile* file)
        : decoding_(decoding),
          sink_(sink),
          reader_(source, engine.chunkBytes, fillChunks),
          reading_(format, word, decoding.valueFields),
          file_(engine.threads > 1 && fillChunks && reading_.restsAtLineFeeds() ? file : nullptr),
          slots_(OrderedPipeline::SlotsFor(engine.threads)),
          seams_(decoding.writer) {
        if (decoding.lines.size() > kMaxLineOutputs) {
            throw std::invalid_argument("more line outputs than a decoding writes");
        }
        if (decoding.writer != nullptr) {
            if (!decoding.lines.empty()) {
                throw std::invalid_argument("a writer's words and line outputs at once");
            }
            writer_.emplace(*decoding.writer);
            needsRows_ = true;  // a writer's words know their place from their rows
        }
        showsValues_ = decoding.values;
        for (const MemoryLayout& layout : decoding.lines) {
            showsValues_ = showsValues_ || ShowsValues(layout.format);
            needsRows_ = needsRows_ || layout.format == MemoryFormat::Grid ||
                         layout.complex != ComplexLayout::None;
        }
    }

    std::uint64_t words() const noexcept { return delivered_; }

    // After the last chunk: the end of the words' text.
    void finish() { seams_.finish(sink_); }

    // Cuts the next chunk and finds the parser it starts with: the reading
    // thread's own, at rest, when the chunk before left the text at rest;
    // otherwise the reading thread reads the chunk through first. After a
    // file's first chunk, a chunk that the text before leaves at rest and
    // that ends at a line feed, where the text rests again, is only placed
    // here: its worker reads it.
    bool produce(std::size_t index) override {
        Slot& slot = slots_[index];
        if (!slot.buffer) allocate(slot);
        if (ended_) return false;
        slot.place.reset();
        slot.parser = reading_;
        slot.parser->restartLines();
        slot.count.reset();
        if (placed_ && reading_.atRest() && placed_->nextPlace(slot.place.emplace())) {
            startSlot(slot);
            return true;
        }
        slot.place.reset();
        if (!(placed_ ? placed_->next(slot.buffer.get(), slot.chunk)
                      : reader_.next(slot.buffer.get(), slot.chunk))) {
            return false;
        }
        const WordChunk& chunk = slot.chunk;
        if (!reading_.atRest() || !(chunk.last || reading_.leavesAtRest(chunk.begin, chunk.end))) {
            slot.count = ReadThrough(reading_, chunk, scratch_);
            // Nothing after a fault is wanted.
            if (reading_.fault()) ended_ = true;
        }
        if (file_ != nullptr && !placed_ && !chunk.last) {
            placed_.emplace(*file_, chunk.endOffset, reader_.chunkBytes());
        }
        startSlot(slot);
        return true;
    }

    bool inputEnded() const noexcept override {
        return ended_ || (placed_ ? placed_->ended() : reader_.ended());
    }
    void cancel() noexcept override { reader_.cancel(); }

    Step process(std::size_t index, ChunkOrder& order) override {
        Slot& slot = slots_[index];
        if (!slot.started) {
            slot.started = true;
            if (slot.place) {
                PlacedWordChunks::Read(*file_, *slot.place, slot.buffer.get(), slot.chunk);
                slot.at = slot.chunk.begin;
            }
            if (needsRows_) {
                if (order.parallel()) {
                    order.publishCount(wordsIn(slot));
                    slot.firstRow = order.itemsBefore();
                } else {
                    slot.firstRow = delivered_;  // every chunk before is delivered
                }
            }
            if (writer_) writer_->start(slot.records, slot.firstRow);
        }
        WordLineParser& parser = *slot.parser;
        std::array<std::uint64_t, kBatch> batch;
        for (;;) {
            if (full(slot)) return Step::Full;
            std::size_t count = 0;
            if (slot.at != slot.chunk.end) {
                slot.at = parser.read(slot.at, slot.chunk.end, batch.data(), batch.size(), count);
            } else if (slot.chunk.last && !slot.textEnded) {
                slot.textEnded = true;
                count = parser.finish(batch.data());
            }
            emit(slot, batch.data(), count);
            if (parser.fault() || slot.tooMuch ||
                (slot.at == slot.chunk.end && (slot.textEnded || !slot.chunk.last))) {
                break;
            }
        }
        slot.fault = parser.fault();
        slot.lines = parser.line() - 1;
        slot.finished = true;
        return Step::Done;
    }

    void deliver(std::size_t index) override {
        Slot& slot = slots_[index];
        if (writer_) seams_.handOnHead(slot.records, slot.finished, sink_);
        for (std::size_t out = 0; out < outputs(); ++out) slot.texts[out].handOn(sink_, out);
        if (!slot.words.empty()) {
            if (!decoding_.values) slot.values.assign(slot.words.size(), 0.0);
            sink_.words(slot.values, slot.words);
            slot.words.clear();
            slot.values.clear();
        }
        delivered_ += slot.taken - slot.delivered;
        slot.delivered = slot.taken;
        if (!slot.finished) return;
        if (slot.tooMuch) IntelHexLayout::tooMuchData();
        if (slot.fault) throw WordFileError(slot.fault->what(), lines_ + slot.fault->line());
        if (writer_) seams_.joinTail(slot.records);
        lines_ += slot.lines;
        sink_.progress(slot.chunk.endOffset);
    }

  private:
    // On cache lines of its own, away from the other workers' slots.
    struct alignas(64) Slot {
        std::unique_ptr<char[]> buffer;
        WordChunk chunk;
        std::optional<ChunkPlace> place;       // the chunk, when its worker reads it
        std::optional<WordLineParser> parser;  // where the chunk's text is read
        std::optional<std::uint64_t> count;    // its words, when read through
        const char* at = nullptr;              // the next byte to parse
        bool started = false;
        bool textEnded = false;  // the end of the text told to the parser
        bool finished = false;
        std::uint64_t firstRow = 0;   // the words before the chunk's
        std::uint64_t taken = 0;      // of the chunk, parsed so far
        std::uint64_t delivered = 0;  // of them, handed on so far
        std::size_t lines = 0;        // line feeds in the chunk, once finished
        std::array<TextBuffer, kMaxLineOutputs> texts;
        std::vector<double> values;
        std::vector<std::uint64_t> words;
        std::optional<WordFileError> fault;
        ChunkRecords records;  // a writer's Intel HEX
        bool tooMuch = false;  // a word beyond the writer's address space
    };

    // A chunk produced: nothing of it worked on yet.
    static void startSlot(Slot& slot) noexcept {
        slot.at = slot.chunk.begin;
        slot.started = slot.finished = slot.textEnded = slot.tooMuch = false;
        slot.taken = slot.delivered = 0;
        slot.fault.reset();
    }

    // The text outputs: the line formats', or the writer's one.
    std::size_t outputs() const noexcept { return writer_ ? 1 : decoding_.lines.size(); }

    // The room for text in each output's buffer before it is handed on.
    std::size_t textRoom() const noexcept { return outputs() == 0 ? 0 : kTextCap / outputs(); }

    // A slot's buffers, made when it is first used: a small input takes one.
    // Not zeroed, so only the pages written are ever touched.
    void allocate(Slot& slot) const {
        slot.buffer.reset(new char[reader_.chunkBytes()]);
        const std::size_t lineMax = writer_ ? writer_->wordTextMax() : kMaxWordLine;
        for (std::size_t i = 0; i < outputs(); ++i) {
            slot.texts[i].data.reset(new char[textRoom() + kBatch * lineMax]);
        }
        if (decoding_.words) slot.words.reserve(kWordCap);
        if (decoding_.words && decoding_.values) slot.values.reserve(kWordCap);
    }

    // True when another batch might not fit the slot's buffers.
    bool full(const Slot& slot) const noexcept {
        for (std::size_t i = 0; i < outputs(); ++i) {
            if (slot.texts[i].size >= textRoom()) return true;
        }
        return decoding_.words && slot.words.size() + kBatch > kWordCap;
    }

    // The words of a chunk, up to its first fault, for the rows of the
    // chunks after it.
    std::uint64_t wordsIn(const Slot& slot) const {
        if (slot.count) return *slot.count;
        const WordChunk& chunk = slot.chunk;
        if (slot.parser->wordsAreTokens(chunk.begin, chunk.end)) {
            return CountTokenStarts(chunk.begin, chunk.end, true) /
                   static_cast<std::uint64_t>(slot.parser->tokensPerWord());
        }
        WordLineParser parser = *slot.parser;
        std::array<std::uint64_t, kBatch> batch;
        return ReadThrough(parser, chunk, batch);
    }

    // The lines and words of `count` parsed words.
    void emit(Slot& slot, const std::uint64_t* words, std::size_t count) {
        if (count == 0) return;
        const WordFormat& format = decoding_.word;
        std::array<double, kBatch> values;
        if (showsValues_) {
            for (std::size_t i = 0; i < count; ++i) values[i] = WordValue(words[i], format);
        }
        const std::uint64_t row = slot.firstRow + slot.taken;
        if (writer_) {
            const std::size_t fitting = writer_->fitting(slot.records, count);
            slot.tooMuch = fitting < count;
            TextBuffer& text = slot.texts[0];
            char* const at = text.data.get() + text.size;
            text.size += static_cast<std::size_t>(
                writer_->put(at, slot.records, row, words, showsValues_ ? values.data() : nullptr,
                             fitting) -
                at);
            slot.taken += fitting;
            return;
        }
        for (std::size_t out = 0; out < decoding_.lines.size(); ++out) {
            const MemoryLayout& layout = decoding_.lines[out];
            TextBuffer& text = slot.texts[out];
            char* at = text.data.get() + text.size;
            for (std::size_t i = 0; i < count; ++i) {
                at = PutWordLine(at, layout.format, row + i + 1, showsValues_ ? values[i] : 0.0,
                                 words[i], layout.word, layout.eol, '.',
                                 layout.complex != ComplexLayout::None);
            }
            text.size = static_cast<std::size_t>(at - text.data.get());
        }
        if (decoding_.words) {
            slot.words.insert(slot.words.end(), words, words + count);
            if (decoding_.values)
                slot.values.insert(slot.values.end(), values.begin(), values.begin() + count);
        }
        slot.taken += count;
    }

    const WordDecoding& decoding_;
    ConversionSink& sink_;
    WordChunkReader reader_;
    // The reading thread's own: where the text stands after the last chunk.
    WordLineParser reading_;
    // With a file read at its offsets, after the first chunk.
    const InputFile* file_;
    std::optional<PlacedWordChunks> placed_;
    std::array<std::uint64_t, kBatch> scratch_;
    bool ended_ = false;
    std::vector<Slot> slots_;
    std::optional<WriterText> writer_;
    bool showsValues_ = false;
    bool needsRows_ = false;
    // Delivery's own, on the calling thread.
    std::uint64_t delivered_ = 0;  // words handed on
    std::size_t lines_ = 0;        // line feeds before the chunk being delivered
    RecordSeams seams_;
};

}  // namespace

std::uint64_t DecodeWordText(ByteSource& source, MemoryFormat format, const WordFormat& word,
                             const WordDecoding& decoding, ConversionSink& sink,
                             const EngineOptions& engine, bool fillChunks, const InputFile* file) {
    const EngineOptions checked = Checked(engine);
    TextDecodeJob job(source, format, word, decoding, sink, checked, fillChunks, file);
    OrderedPipeline::Run(job, checked.threads);
    job.finish();
    return job.words();
}

}  // namespace veltral
