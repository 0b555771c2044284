// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/record_seams.h"
#include "formats/intel_hex_run.h"
#include "formats/memory_formats.h"

namespace veltral {

// The text of a memory file's words that its writer writes apart
// (MemoryFileWriter::writesApart), as a worker writes a chunk of them: each
// by its row (putWord), or for Intel HEX as the chunk's run (ChunkRecords,
// whose seams RecordSeams joins).
class WriterText {
  public:
    explicit WriterText(const MemoryFileWriter& writer) noexcept
        : writer_(writer), records_(writer.intelHexLayout()) {}

    // The most characters put() writes for a word.
    std::size_t wordTextMax() const noexcept {
        return records_ != nullptr ? IntelHexRun::kWordTextMax : writer_.wordTextMax();
    }

    // Starts a chunk that follows `firstRow` words.
    void start(ChunkRecords& chunk, std::uint64_t firstRow) const {
        if (records_ != nullptr) chunk.start(*records_, firstRow);
    }

    // Of `count` words next in `chunk`, those that the file's address space
    // holds (Intel HEX's 4 GiB; all of them in the other formats).
    std::size_t fitting(const ChunkRecords& chunk, std::size_t count) const noexcept {
        if (records_ == nullptr) return count;
        const auto wordBytes = static_cast<std::uint64_t>(records_->wordBytes());
        const std::uint64_t address = chunk.run->address();
        const std::uint64_t room = IntelHexLayout::holds(address)
                                       ? (IntelHexLayout::kAddressSpace - address) / wordBytes
                                       : 0;
        return static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
    }

    // Writes words[0, count) at `out`, those of the rows after `row`
    // (values[i] the value of each, 0.0 without `values`), `count` at most
    // fitting(); returns the end of the text.
    char* put(char* out, ChunkRecords& chunk, std::uint64_t row, const std::uint64_t* words,
              const double* values, std::size_t count) const noexcept {
        if (records_ != nullptr) {
            for (std::size_t i = 0; i < count; ++i) out = chunk.run->put(out, words[i]);
            return out;
        }
        for (std::size_t i = 0; i < count; ++i) {
            out = writer_.putWord(out, row + i + 1, values != nullptr ? values[i] : 0.0, words[i]);
        }
        return out;
    }

  private:
    const MemoryFileWriter& writer_;
    const IntelHexLayout* records_;
};

}  // namespace veltral
