// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sample_bytes.h"

namespace veltral::web {

// Where a sample stands in its file: the line of its token (from 1) and the
// token's first kTokenTextKept bytes.
struct SamplePlace {
    std::size_t line = 0;
    std::string token;
};

// The samples of a file loaded into the page: their values, 8 bytes a
// sample, and a mark for each chunk they were read in, from which the line
// and text of any sample are found by reading its chunk again (only
// messages and the report need them).
class SampleTable {
  public:
    // A piece of the file that was read as a whole: either plain text of
    // whole tokens, or one token too long for a piece, kept by its text.
    struct ChunkMark {
        std::uint64_t firstSample = 0;
        std::uint64_t offset = 0;  // of its text in the file
        std::size_t length = 0;    // of its text
        std::size_t linesBefore = 0;
        bool longToken = false;
        std::string longText;
    };

    SampleTable(std::shared_ptr<SampleBytes> bytes, std::vector<double> values,
                std::vector<ChunkMark> chunks) noexcept
        : bytes_(std::move(bytes)), values_(std::move(values)), chunks_(std::move(chunks)) {}

    const std::string& name() const noexcept { return bytes_->name(); }
    std::span<const double> values() const noexcept { return values_; }
    std::uint64_t count() const noexcept { return values_.size(); }
    // Sample `index` (below count()).
    double value(std::uint64_t index) const noexcept {
        return values_[static_cast<std::size_t>(index)];
    }

    // The line and text of sample `index` (below count()). Reads its chunk
    // of the file again: throws FileError when that fails. A file that has
    // changed since it was loaded gives line 0 and no text.
    SamplePlace place(std::uint64_t index) const;

  private:
    std::shared_ptr<SampleBytes> bytes_;
    std::vector<double> values_;
    std::vector<ChunkMark> chunks_;
};

}  // namespace veltral::web
