// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/word_decoding.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/ordered_pipeline.h"
#include "engine/record_seams.h"
#include "engine/text_buffer.h"
#include "engine/writer_text.h"
#include "formats/word_lines.h"
#include "words/word_value.h"

namespace veltral {
namespace {

// Words per chunk: their lines stay within about a MiB, whatever the format
// (the widest, the grid of 64-bit words, is about 130 bytes).
constexpr std::size_t kChunkWords = std::size_t{1} << 13;

class DecodeJob : public PipelineJob {
  public:
    DecodeJob(WordReader& reader, const WordDecoding& decoding, ConversionSink& sink, int threads)
        : reader_(reader),
          decoding_(decoding),
          sink_(sink),
          slots_(OrderedPipeline::SlotsFor(threads)),
          seams_(decoding.writer) {
        if (decoding.writer != nullptr) {
            if (!decoding.lines.empty()) {
                throw std::invalid_argument("a writer's words and line outputs at once");
            }
            writer_.emplace(*decoding.writer);
        }
        for (Slot& slot : slots_) slot.texts.resize(writer_ ? 1 : decoding.lines.size());
        showsValues_ = decoding.values;
        for (const MemoryLayout& layout : decoding.lines) {
            showsValues_ = showsValues_ || ShowsValues(layout.format);
        }
    }

    std::uint64_t words() const noexcept { return delivered_; }

    // After the last chunk: the end of the words' text.
    void finish() { seams_.finish(sink_); }

    // The reader runs here, one chunk at a time in file order; a fault ends
    // the input after the words before it.
    bool produce(std::size_t index) override {
        Slot& slot = slots_[index];
        if (slot.words.capacity() == 0) {  // made when first used: a small file takes one
            slot.words.reserve(kChunkWords);
            const std::size_t lineMax = writer_ ? writer_->wordTextMax() : kMaxWordLine;
            for (TextBuffer& text : slot.texts) {
                // Not zeroed: only the pages written are ever touched.
                text.data.reset(new char[kChunkWords * lineMax]);
            }
        }
        slot.words.clear();
        slot.values.clear();
        slot.fault = nullptr;
        slot.firstRow = read_;
        try {
            std::uint64_t word = 0;
            while (slot.words.size() < kChunkWords && reader_.next(word))
                slot.words.push_back(word);
        } catch (...) {
            slot.fault = std::current_exception();
            ended_ = true;
        }
        if (slot.words.size() < kChunkWords) ended_ = true;
        read_ += slot.words.size();
        slot.bytesRead = reader_.bytesRead();
        return !slot.words.empty() || slot.fault;
    }

    bool inputEnded() const noexcept override { return ended_; }

    Step process(std::size_t index, ChunkOrder&) override {
        Slot& slot = slots_[index];
        const WordFormat& format = decoding_.word;
        if (showsValues_) {
            slot.values.resize(slot.words.size());
            for (std::size_t i = 0; i < slot.words.size(); ++i) {
                slot.values[i] = WordValue(slot.words[i], format);
            }
        }
        if (writer_) {
            writer_->start(slot.records, slot.firstRow);
            slot.written = writer_->fitting(slot.records, slot.words.size());
            char* const begin = slot.texts[0].data.get();
            slot.texts[0].size = static_cast<std::size_t>(
                writer_->put(begin, slot.records, slot.firstRow, slot.words.data(),
                             showsValues_ ? slot.values.data() : nullptr, slot.written) -
                begin);
            return Step::Done;
        }
        for (std::size_t out = 0; out < slot.texts.size(); ++out) {
            const MemoryLayout& layout = decoding_.lines[out];
            TextBuffer& text = slot.texts[out];
            char* at = text.data.get();
            for (std::size_t i = 0; i < slot.words.size(); ++i) {
                at = PutWordLine(at, layout.format, slot.firstRow + i + 1,
                                 showsValues_ ? slot.values[i] : 0.0, slot.words[i], layout.word,
                                 layout.eol, '.', layout.complex != ComplexLayout::None);
            }
            text.size = static_cast<std::size_t>(at - text.data.get());
        }
        return Step::Done;
    }

    void deliver(std::size_t index) override {
        Slot& slot = slots_[index];
        if (writer_) seams_.handOnHead(slot.records, true, sink_);
        for (std::size_t out = 0; out < slot.texts.size(); ++out) {
            slot.texts[out].handOn(sink_, out);
        }
        if (writer_) {
            if (slot.written < slot.words.size()) IntelHexLayout::tooMuchData();
            seams_.joinTail(slot.records);
        }
        if (decoding_.words && !slot.words.empty()) {
            if (!decoding_.values) slot.values.assign(slot.words.size(), 0.0);
            sink_.words(slot.values, slot.words);
        }
        delivered_ += slot.words.size();
        if (slot.fault) std::rethrow_exception(slot.fault);
        sink_.progress(slot.bytesRead);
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
        ChunkRecords records;     // a writer's Intel HEX
        std::size_t written = 0;  // words a writer wrote, those the file holds
    };

    WordReader& reader_;
    const WordDecoding& decoding_;
    ConversionSink& sink_;
    std::vector<Slot> slots_;
    std::optional<WriterText> writer_;
    bool showsValues_ = false;
    bool ended_ = false;
    std::uint64_t read_ = 0;  // words read, under the pipeline's reading lock
    // Delivery's own, on the calling thread.
    std::uint64_t delivered_ = 0;  // words handed on
    RecordSeams seams_;
};

}  // namespace

std::uint64_t DecodeWordFile(WordReader& reader, const WordDecoding& decoding, ConversionSink& sink,
                             const EngineOptions& engine) {
    const EngineOptions checked = Checked(engine);
    DecodeJob job(reader, decoding, sink, checked.threads);
    OrderedPipeline::Run(job, checked.threads);
    job.finish();
    return job.words();
}

}  // namespace veltral
