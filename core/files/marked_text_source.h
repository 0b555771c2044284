// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

#include "files/byte_source.h"

namespace veltral {

// The text of another source after its byte-order mark (kByteOrderMark, as
// its first three bytes), or the whole text when it begins otherwise:
// readers of word files read their source through one, so that a file
// saved with a mark reads as one without.
class MarkedTextSource : public ByteSource {
  public:
    // `source` stays the caller's and outlives this one. Without
    // `textStart` (a source that begins inside a text) its bytes are taken
    // as they are, a mark among them.
    explicit MarkedTextSource(ByteSource& source, bool textStart = true) noexcept
        : source_(source), started_(!textStart) {}

    // The text after the mark; the first call reads as far as the mark
    // would go (a pipe may bring it a byte at a time). Throws what the
    // source's reads throw.
    std::size_t read(char* buffer, std::size_t size) override;
    void cancel() noexcept override { source_.cancel(); }

    // The bytes of the mark read past: 3, or 0.
    std::size_t markLength() const noexcept { return markLength_; }

  private:
    ByteSource& source_;
    bool started_ = false;
    std::size_t markLength_ = 0;
    char head_[3] = {};  // the first bytes, when they are not a mark
    std::size_t headSize_ = 0;
    std::size_t headAt_ = 0;
};

}  // namespace veltral
