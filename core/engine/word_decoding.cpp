// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/word_decoding.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/ordered_pipeline.h"
#include "engine/record_seams.h"
#include "engine/text_buffer.h"
#include "engine/word_chunk_reader.h"
#include "engine/writer_text.h"
#include "files/file_tail_source.h"
#include "formats/word_lines.h"
#include "formats/word_list_lines.h"
#include "words/word_value.h"

namespace veltral {
namespace {

// Words a reader gives at a time.
constexpr std::size_t kChunkWords = std::size_t{1} << 13;
// Words formatted at a time.
constexpr std::size_t kBatch = 256;

class DecodeJob : public PipelineJob {
  public:
    DecodeJob(WordReader& reader, const WordDecoding& decoding, ConversionSink& sink,
              const EngineOptions& engine, const InputFile* file)
        : reader_(reader),
          decoding_(decoding),
          sink_(sink),
          slots_(OrderedPipeline::SlotsFor(engine.threads)),
          file_(engine.threads > 1 ? file : nullptr),
          chunkBytes_(engine.chunkBytes),
          seams_(decoding.writer) {
        if (decoding.writer != nullptr) {
            if (!decoding.lines.empty()) {
                throw std::invalid_argument("a writer's words and line outputs at once");
            }
            writer_.emplace(*decoding.writer);
            needsRows_ = true;  // a writer's words know their place from their rows
        }
        for (Slot& slot : slots_) slot.texts.resize(writer_ ? 1 : decoding.lines.size());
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

    // The reader runs here, one chunk at a time in file order, until it
    // tells the plain lines of its list: from then on the chunks are the
    // file's text, cut at line ends, their words read by the workers.
    bool produce(std::size_t index) override {
        Slot& slot = slots_[index];
        if (stopped_.load(std::memory_order_relaxed)) ended_ = true;
        if (ended_) return false;
        if (chunks_) return produceText(slot);
        // With a file, its plain lines are asked for after each of the first
        // chunk's words (Intel HEX tells them at a record's end), then after
        // each chunk.
        const bool seek = file_ != nullptr && read_ < kChunkWords;
        readWords(reader_, slot, kChunkWords, seek ? &lines_ : nullptr);
        if (slot.fault || (slot.words.size() < kChunkWords && !lines_)) ended_ = true;
        slot.firstRow = read_;
        read_ += slot.words.size();
        slot.bytesRead = reader_.bytesRead();
        if (!ended_ && file_ != nullptr) startLines();
        return !slot.words.empty() || slot.fault;
    }

    bool inputEnded() const noexcept override { return ended_; }

    Step process(std::size_t index, ChunkOrder& order) override {
        Slot& slot = slots_[index];
        if (!slot.parsed) {
            slot.parsed = true;
            if (slot.text)
                lines_->read(slot.chunk.begin, slot.chunk.end, slot.afterWord, slot.words,
                             slot.piece);
            if (needsRows_ && order.parallel()) {
                order.publishCount(slot.words.size());
                slot.firstRow = order.itemsBefore();
            } else if (slot.text) {
                slot.firstRow = delivered_;  // every chunk before is delivered
            }
        }
        format(slot);
        return slot.formatted < slot.words.size() ? Step::Full : Step::Done;
    }

    void deliver(std::size_t index) override {
        Slot& slot = slots_[index];
        if (stopped_.load(std::memory_order_relaxed)) return;  // the reader read on instead
        if (slot.text && slot.portionStart == 0 &&
            !lines_->follows(slot.piece, delivered_, carried_)) {
            readRest();  // words out of place: the reader tells why
            return;
        }
        handOn(slot);
        if (slot.formatted < slot.words.size()) return;
        if (!slot.text) return;
        const ListPiece& piece = slot.piece;
        if (piece.lastWordEnd != nullptr) {
            resume_.offset =
                slot.chunkOffset + static_cast<std::uint64_t>(piece.lastWordEnd - slot.chunk.begin);
            resume_.line = chunkLine_ + piece.lastWordLines;
            resume_.carried = piece.lastWordCarried.value_or(carried_);
        }
        chunkLine_ += piece.lines;
        carried_ = piece.endCarried.value_or(carried_);
        // A line that is not plain, or the text's end, is the reader's.
        if (piece.stop != slot.chunk.end || slot.chunk.last) readRest();
    }

  private:
    // On cache lines of its own, away from the other workers' slots.
    struct alignas(64) Slot {
        std::vector<std::uint64_t> words;
        std::vector<double> values;
        std::vector<TextBuffer> texts;
        std::uint64_t firstRow = 0;
        std::uint64_t bytesRead = 0;
        std::exception_ptr fault;
        ChunkRecords records;    // a writer's Intel HEX
        bool tooMuch = false;    // a word beyond the writer's address space
        bool allocated = false;  // its texts made
        bool parsed = false;     // the words are in `words`, the row known
        // The words formatted so far, and of them the portion of the step
        // last done.
        std::size_t formatted = 0;
        std::size_t portionStart = 0;
        std::size_t portion = 0;
        // A chunk of text, its words read by a worker (WordListLines).
        bool text = false;
        std::unique_ptr<char[]> buffer;
        WordChunk chunk;
        bool afterWord = false;         // it begins just after a word
        std::uint64_t chunkOffset = 0;  // its first byte's in the file
        ListPiece piece;
    };

    // A slot's buffers, made when it is first used: a small file takes one.
    void allocate(Slot& slot) const {
        slot.allocated = true;
        slot.words.reserve(kChunkWords);
        const std::size_t lineMax = writer_ ? writer_->wordTextMax() : kMaxWordLine;
        for (TextBuffer& text : slot.texts) {
            // Not zeroed: only the pages written are ever touched.
            text.data.reset(new char[textRoom() + kBatch * lineMax]);
        }
    }

    // Up to `most` words of `reader` into `slot`, a fault kept there; with
    // `lines`, only up to the first word after which the reader tells its
    // plain lines, those kept there.
    void readWords(WordReader& reader, Slot& slot, std::size_t most = kChunkWords,
                   std::unique_ptr<WordListLines>* lines = nullptr) const {
        if (!slot.allocated) allocate(slot);
        slot.words.clear();
        slot.fault = nullptr;
        slot.text = false;
        slot.parsed = false;
        slot.formatted = 0;
        slot.tooMuch = false;
        try {
            std::uint64_t word = 0;
            while (slot.words.size() < most && reader.next(word)) {
                slot.words.push_back(word);
                if (lines != nullptr && (*lines = reader.listLines())) break;
            }
        } catch (...) {
            slot.fault = std::current_exception();
        }
    }

    // Once the reader has given a word: the rest of the file in chunks of
    // text, when its list has plain lines.
    void startLines() {
        if (!lines_) lines_ = reader_.listLines();
        if (!lines_) return;
        resume_ = reader_.point();
        chunkLine_ = resume_.line;
        carried_ = resume_.carried;
        textStart_ = nextOffset_ = resume_.offset;
        tail_.emplace(*file_, textStart_);
        chunks_.emplace(*tail_, chunkBytes_, true, false);
        afterWord_ = true;
    }

    bool produceText(Slot& slot) {
        if (!slot.buffer) slot.buffer.reset(new char[chunks_->chunkBytes()]);
        if (!slot.allocated) allocate(slot);
        if (!chunks_->next(slot.buffer.get(), slot.chunk)) {
            ended_ = true;
            return false;
        }
        if (slot.chunk.last) ended_ = true;
        slot.text = true;
        slot.parsed = false;
        slot.formatted = 0;
        slot.tooMuch = false;
        slot.fault = nullptr;
        slot.words.clear();
        slot.piece = ListPiece{};
        slot.afterWord = afterWord_;
        afterWord_ = false;
        slot.chunkOffset = nextOffset_;
        nextOffset_ = textStart_ + slot.chunk.endOffset;
        slot.bytesRead = nextOffset_;
        return true;
    }

    // The room for text in each output's buffer before it is handed on.
    std::size_t textRoom() const noexcept {
        return slots_[0].texts.empty() ? 0 : kTextCap / slots_[0].texts.size();
    }

    // The values and the text of the slot's next portion of words: as many
    // as its buffers take.
    void format(Slot& slot) {
        slot.portionStart = slot.formatted;
        if (writer_ && slot.portionStart == 0) writer_->start(slot.records, slot.firstRow);
        slot.values.clear();
        std::size_t at = slot.formatted;
        const auto hasRoom = [&] {
            for (const TextBuffer& text : slot.texts) {
                if (text.size >= textRoom()) return false;
            }
            return true;
        };
        while (at < slot.words.size() && !slot.tooMuch && hasRoom()) {
            const std::size_t count = std::min(kBatch, slot.words.size() - at);
            const std::size_t put = formatBatch(slot, at, count);
            slot.tooMuch = put < count;
            at += put;
        }
        slot.portion = at - slot.portionStart;
        slot.formatted = slot.tooMuch ? slot.words.size() : at;  // nothing more once full
    }

    // The values and the text of `count` words from words[at]; returns how
    // many the writer's file holds (all but at its address space's end).
    std::size_t formatBatch(Slot& slot, std::size_t at, std::size_t count) {
        const std::uint64_t* const words = slot.words.data() + at;
        const std::uint64_t firstRow = slot.firstRow + at;
        const std::size_t first = slot.values.size();
        if (showsValues_) {
            slot.values.resize(first + count);
            for (std::size_t i = 0; i < count; ++i) {
                slot.values[first + i] = WordValue(words[i], decoding_.word);
            }
        }
        const double* const values = showsValues_ ? slot.values.data() + first : nullptr;
        if (writer_) {
            const std::size_t fitting = writer_->fitting(slot.records, count);
            TextBuffer& text = slot.texts[0];
            char* const begin = text.data.get() + text.size;
            text.size += static_cast<std::size_t>(
                writer_->put(begin, slot.records, firstRow, words, values, fitting) - begin);
            return fitting;
        }
        for (std::size_t out = 0; out < slot.texts.size(); ++out) {
            const MemoryLayout& layout = decoding_.lines[out];
            TextBuffer& text = slot.texts[out];
            char* p = text.data.get() + text.size;
            for (std::size_t i = 0; i < count; ++i) {
                p = PutWordLine(p, layout.format, firstRow + i + 1,
                                values != nullptr ? values[i] : 0.0, words[i], layout.word,
                                layout.eol, '.', layout.complex != ComplexLayout::None);
            }
            text.size = static_cast<std::size_t>(p - text.data.get());
        }
        return count;
    }

    // Hands on the slot's portion, in order, and after the chunk's last its
    // fault.
    void handOn(Slot& slot) {
        const bool last = slot.formatted == slot.words.size();
        if (writer_) seams_.handOnHead(slot.records, last, sink_);
        for (std::size_t out = 0; out < slot.texts.size(); ++out) {
            slot.texts[out].handOn(sink_, out);
        }
        if (writer_) {
            if (slot.tooMuch) IntelHexLayout::tooMuchData();
            if (last) seams_.joinTail(slot.records);
        }
        if (decoding_.words && slot.portion != 0) {
            if (!decoding_.values) slot.values.assign(slot.portion, 0.0);
            sink_.words(slot.values, std::span<const std::uint64_t>(
                                         slot.words.data() + slot.portionStart, slot.portion));
        }
        delivered_ += slot.portion;
        if (!last) return;
        if (slot.fault) std::rethrow_exception(slot.fault);
        // A reader reads ahead of its words, a chunk of text up to them.
        progress_ = std::max(progress_, slot.bytesRead);
        sink_.progress(progress_);
    }

    // The rest of the file from just after the last word handed on, read by
    // a reader that goes on for the first, on this thread; the chunks
    // still in the workers' hands are left unused.
    void readRest() {
        stopped_.store(true, std::memory_order_relaxed);
        FileTailSource source(*file_, resume_.offset);
        const std::unique_ptr<WordReader> reader = reader_.resumeAt(source, resume_, delivered_);
        Slot& slot = rest_;
        if (slot.texts.empty()) slot.texts.resize(slots_[0].texts.size());
        do {
            readWords(*reader, slot);
            slot.parsed = true;
            slot.firstRow = delivered_;
            slot.bytesRead = resume_.offset + reader->bytesRead();
            do {
                format(slot);
                handOn(slot);
            } while (slot.formatted < slot.words.size());
        } while (slot.words.size() == kChunkWords);
    }

    WordReader& reader_;
    const WordDecoding& decoding_;
    ConversionSink& sink_;
    std::vector<Slot> slots_;
    const InputFile* file_;  // with more than one thread, for reading its text
    std::size_t chunkBytes_;
    std::optional<WriterText> writer_;
    bool showsValues_ = false;
    bool needsRows_ = false;
    // The reading thread's own.
    bool ended_ = false;
    std::uint64_t read_ = 0;  // words the reader gave
    std::unique_ptr<WordListLines> lines_;
    std::optional<FileTailSource> tail_;
    std::optional<WordChunkReader> chunks_;
    std::uint64_t textStart_ = 0;   // the chunks' first byte in the file
    bool afterWord_ = false;        // the next chunk begins just after a word
    std::uint64_t nextOffset_ = 0;  // the next chunk's first byte in the file
    // Set when the rest is read by a reader that goes on.
    std::atomic<bool> stopped_{false};
    // Delivery's own, on the calling thread (set by the reading thread
    // before the first chunk of text).
    std::uint64_t delivered_ = 0;  // words handed on
    std::uint64_t progress_ = 0;   // bytes told read
    TextPoint resume_;             // just after the last word handed on
    std::size_t chunkLine_ = 1;    // the line of the next chunk's first byte
    std::uint64_t carried_ = 0;    // what the chunks before leave (ListPiece)
    Slot rest_;
    RecordSeams seams_;
};

}  // namespace

std::uint64_t DecodeWordFile(WordReader& reader, const WordDecoding& decoding, ConversionSink& sink,
                             const EngineOptions& engine, const InputFile* file) {
    const EngineOptions checked = Checked(engine);
    DecodeJob job(reader, decoding, sink, checked, file);
    OrderedPipeline::Run(job, checked.threads);
    job.finish();
    return job.words();
}

}  // namespace veltral
