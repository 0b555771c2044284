// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>

#include "engine/sample_conversion.h"
#include "formats/intel_hex_run.h"
#include "formats/memory_formats.h"

namespace veltral {

// A chunk's words of an Intel HEX file, written by its worker as a run of
// their own (IntelHexRun) from the chunk's first row.
struct ChunkRecords {
    std::optional<IntelHexRun> run;
    bool headJoined = false;  // its head handed on

    // The run of a chunk whose `firstRow` words come before it.
    void start(const IntelHexLayout& layout, std::uint64_t firstRow) {
        run.emplace(layout, firstRow * static_cast<std::uint64_t>(layout.wordBytes()));
        headJoined = false;
    }
};

// The chunks' runs of an Intel HEX file joined in file order, on the
// thread that delivers them: the records that two chunks share are written
// between their texts, as output 0.
class RecordSeams {
  public:
    // Nothing to join unless `writer` writes ihex.
    explicit RecordSeams(const MemoryFileWriter* writer) {
        if (writer != nullptr && writer->intelHexLayout() != nullptr) {
            file_.emplace(*writer->intelHexLayout(), 0);
        }
    }

    // Before each part of a chunk's text is handed on (`finished` with its
    // last): the record the chunk's head completes, once the head is whole.
    void handOnHead(ChunkRecords& chunk, bool finished, ConversionSink& sink) {
        if (!file_ || chunk.headJoined || !(chunk.run->headWhole() || finished)) return;
        chunk.headJoined = true;
        char text[IntelHexLayout::kDataTextMax];
        handOn(text, file_->joinHead(text, *chunk.run), sink);
    }
    // After the last part of a chunk's text.
    void joinTail(const ChunkRecords& chunk) {
        if (file_) file_->joinTail(*chunk.run);
    }
    // After the last chunk: the record the words end inside of.
    void finish(ConversionSink& sink) {
        if (!file_) return;
        char text[IntelHexLayout::kDataTextMax];
        handOn(text, file_->finish(text), sink);
    }

  private:
    static void handOn(const char* text, const char* end, ConversionSink& sink) {
        if (end != text) sink.text(0, std::string_view(text, static_cast<std::size_t>(end - text)));
    }

    std::optional<IntelHexRun> file_;
};

}  // namespace veltral
