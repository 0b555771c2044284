// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "formats/intel_hex_layout.h"

namespace veltral {

// A run of an Intel HEX file's words, from a word at any byte address on,
// laid out in the data records of an IntelHexLayout: the file's words one
// after another (from address 0), or a piece of them that a worker writes
// alone. It writes the text of each record that begins in it once the
// record is full; the bytes of the record it begins inside of (its head)
// and of the one it ends inside of wait for the run that joins it, on the
// thread that writes the file in order (joinHead, joinTail).
class IntelHexRun {
  public:
    // The most characters put() writes for a word: its bytes are fewer than
    // a record's, so it completes at most one record.
    static constexpr std::size_t kWordTextMax = IntelHexLayout::kDataTextMax;

    IntelHexRun(const IntelHexLayout& layout, std::uint64_t address) noexcept
        : layout_(layout), head_{address, 0, {}}, headWhole_(address % kRecord == 0) {
        open_.address = address;
    }

    // The byte address of the next word.
    std::uint64_t address() const noexcept {
        return headWhole_ ? open_.address + open_.size : head_.address + head_.size;
    }

    // Lays out the bytes of `word` next and writes the record they complete
    // when it began in the run; returns the end of the text.
    char* put(char* out, std::uint64_t word) noexcept {
        for (int i = 0; i < layout_.wordBytes(); ++i) {
            const std::uint8_t byte = layout_.byteOf(word, i);
            if (!headWhole_) {
                head_.data[head_.size++] = byte;
                if ((head_.address + head_.size) % kRecord == 0) {
                    headWhole_ = true;
                    open_.address = head_.address + head_.size;
                }
                continue;
            }
            open_.data[open_.size++] = byte;
            if (open_.size == kRecord) out = flush(out);
        }
        return out;
    }

    // True once the run has reached the end of the record it began inside
    // of (at once when it began at a record's start): its head is whole,
    // and every byte after it is the run's own.
    bool headWhole() const noexcept { return headWhole_; }

    // Joins `next`, the run that follows this one (it begins at address()),
    // once its head is whole or it has ended: takes the head's bytes and
    // writes the record they complete; returns the end of the text.
    char* joinHead(char* out, const IntelHexRun& next) noexcept {
        for (unsigned i = 0; i < next.head_.size; ++i) take(next.head_.data[i]);
        if (next.headWhole_ && open_.size == kRecord) out = flush(out);
        return out;
    }
    // After joinHead, once `next` has ended: goes on from its end, with the
    // bytes of the record it ended inside of.
    void joinTail(const IntelHexRun& next) noexcept {
        if (next.headWhole_) open_ = next.open_;
    }

    // The record the file ends inside of, when the run holds bytes of it;
    // returns the end of the text.
    char* finish(char* out) const noexcept {
        if (!headWhole_ || open_.size == 0) return out;
        return layout_.putData(out, open_.address, open_.data, static_cast<int>(open_.size));
    }

  private:
    static constexpr unsigned kRecord = IntelHexLayout::kRecordBytes;

    // The bytes of one record, or of its start, from `address` on.
    struct Bytes {
        std::uint64_t address = 0;
        unsigned size = 0;
        std::uint8_t data[kRecord] = {};
    };

    // A byte of a run before, into the record in hand (which it cannot fill
    // past its end).
    void take(std::uint8_t byte) noexcept { open_.data[open_.size++] = byte; }

    char* flush(char* out) noexcept {
        out = layout_.putData(out, open_.address, open_.data, static_cast<int>(open_.size));
        open_.address += open_.size;
        open_.size = 0;
        return out;
    }

    IntelHexLayout layout_;
    Bytes head_;  // before the first record's start in the run
    bool headWhole_;
    Bytes open_;  // of the record in hand, once the head is whole
};

}  // namespace veltral
