// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "files/byte_source.h"

namespace veltral::testing {

// Bytes from memory, handed out as a pipe would: each read returns at most
// `piece` bytes (0: as many as asked).
class PieceSource : public ByteSource {
  public:
    explicit PieceSource(std::string text, std::size_t piece = 0)
        : text_(std::move(text)), piece_(piece) {}

    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t n = std::min(size, text_.size() - at_);
        if (piece_ != 0) n = std::min(n, piece_);
        std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return n;
    }

  private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// `head`, then `count` copies of the byte `fill`, then `tail`, made on the
// fly: inputs far larger than the memory a test should take.
class RepeatedSource : public ByteSource {
  public:
    RepeatedSource(std::string head, char fill, std::uint64_t count, std::string tail = "")
        : head_(std::move(head)), fill_(fill), count_(count), tail_(std::move(tail)) {}

    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t n = 0;
        while (n < size && at_ < total()) {
            const std::uint64_t fillEnd = head_.size() + count_;
            std::size_t run;
            if (at_ < head_.size()) {
                run =
                    static_cast<std::size_t>(std::min<std::uint64_t>(size - n, head_.size() - at_));
                std::memcpy(buffer + n, head_.data() + at_, run);
            } else if (at_ < fillEnd) {
                run = static_cast<std::size_t>(std::min<std::uint64_t>(size - n, fillEnd - at_));
                std::memset(buffer + n, fill_, run);
            } else {
                run = std::min<std::size_t>(size - n, static_cast<std::size_t>(total() - at_));
                std::memcpy(buffer + n, tail_.data() + (at_ - fillEnd), run);
            }
            n += run;
            at_ += run;
        }
        return n;
    }

    // The bytes handed out so far.
    std::uint64_t taken() const noexcept { return at_; }

  private:
    std::uint64_t total() const noexcept { return head_.size() + count_ + tail_.size(); }

    std::string head_;
    char fill_;
    std::uint64_t count_;
    std::string tail_;
    std::uint64_t at_ = 0;
};

}  // namespace veltral::testing
