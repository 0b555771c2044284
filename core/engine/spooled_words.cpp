// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/spooled_words.h"

#include <memory>
#include <vector>

#include "engine/ordered_pipeline.h"
#include "engine/record_seams.h"
#include "engine/text_buffer.h"
#include "engine/writer_text.h"

namespace veltral {
namespace {

class SpoolJob : public PipelineJob {
  public:
    SpoolJob(SampleSpool& spool, const MemoryFileWriter& writer, ConversionSink& sink, int threads)
        : spool_(spool),
          text_(writer),
          sink_(sink),
          blockWords_(std::max<std::size_t>(kTextCap / text_.wordTextMax(), 1)),
          slots_(OrderedPipeline::SlotsFor(threads)),
          seams_(&writer) {
        spool_.startReading();
    }

    // After the last block: the end of the words' text.
    void finish() { seams_.finish(sink_); }

    bool produce(std::size_t index) override {
        Slot& slot = slots_[index];
        if (!slot.text.data) {  // made when first used: a small spool takes one
            slot.words.resize(blockWords_);
            slot.values.resize(blockWords_);
            slot.text.data.reset(new char[blockWords_ * text_.wordTextMax()]);
        }
        slot.count = spool_.read(slot.words.data(), slot.values.data(), blockWords_);
        slot.firstRow = read_;
        read_ += slot.count;
        ended_ = read_ == spool_.count();
        return slot.count > 0;
    }

    bool inputEnded() const noexcept override { return ended_; }

    Step process(std::size_t index, ChunkOrder&) override {
        Slot& slot = slots_[index];
        text_.start(slot.records, slot.firstRow);
        slot.written = text_.fitting(slot.records, slot.count);
        char* const begin = slot.text.data.get();
        slot.text.size = static_cast<std::size_t>(text_.put(begin, slot.records, slot.firstRow,
                                                            slot.words.data(), slot.values.data(),
                                                            slot.written) -
                                                  begin);
        return Step::Done;
    }

    void deliver(std::size_t index) override {
        Slot& slot = slots_[index];
        seams_.handOnHead(slot.records, true, sink_);
        slot.text.handOn(sink_, 0);
        if (slot.written < slot.count) IntelHexLayout::tooMuchData();
        seams_.joinTail(slot.records);
    }

  private:
    // On cache lines of its own, away from the other workers' slots.
    struct alignas(64) Slot {
        std::vector<std::uint64_t> words;
        std::vector<double> values;
        std::size_t count = 0;    // words read into it
        std::size_t written = 0;  // of them, those the file holds
        std::uint64_t firstRow = 0;
        TextBuffer text;
        ChunkRecords records;
    };

    SampleSpool& spool_;
    WriterText text_;
    ConversionSink& sink_;
    std::size_t blockWords_;
    std::vector<Slot> slots_;
    std::uint64_t read_ = 0;  // words read, under the pipeline's reading lock
    bool ended_ = false;
    // Delivery's own, on the calling thread.
    RecordSeams seams_;
};

}  // namespace

void WriteSpooledWords(SampleSpool& spool, const MemoryFileWriter& writer, ConversionSink& sink,
                       const EngineOptions& engine) {
    const EngineOptions checked = Checked(engine);
    SpoolJob job(spool, writer, sink, checked.threads);
    OrderedPipeline::Run(job, checked.threads);
    job.finish();
}

}  // namespace veltral
