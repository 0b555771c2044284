// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/memory_formats.h"
#include "words/line_end.h"

namespace veltral {

// Where the words' bytes stand in an Intel HEX file (ihex), and the text of
// its data records: word i fills wordBytes() bytes from byte address
// i * wordBytes(), least significant first unless ByteOrder::Big; data
// records of kRecordBytes bytes from address 0 (the last may be shorter),
// an extended linear address record (type 04) before the first record of
// every 64 KiB block above the first. At most 4 GiB of data.
class IntelHexLayout {
  public:
    static constexpr int kRecordBytes = 16;
    static constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
    // The most characters putData() writes: a type 04 record and a data
    // record of kRecordBytes bytes.
    static constexpr std::size_t kDataTextMax = 17 + 45;

    // `wordBytes` 1 to 8.
    IntelHexLayout(int wordBytes, ByteOrder order, LineEnd eol) noexcept
        : wordBytes_(wordBytes), order_(order), eol_(eol) {}

    int wordBytes() const noexcept { return wordBytes_; }
    LineEnd eol() const noexcept { return eol_; }

    // The byte of `word` at place `i` of its wordBytes() in the file.
    std::uint8_t byteOf(std::uint64_t word, int i) const noexcept {
        const int shift = 8 * (order_ == ByteOrder::Little ? i : wordBytes_ - 1 - i);
        return static_cast<std::uint8_t>(word >> shift);
    }

    // True when data up to byte address `end` fits the address space.
    static bool holds(std::uint64_t end) noexcept { return end <= kAddressSpace; }
    // Throws std::length_error: "too many words for Intel HEX: more than
    // 4 GiB of data".
    [[noreturn]] static void tooMuchData();

    // Writes the data record of `size` bytes (1 to kRecordBytes) at byte
    // `address`, a multiple of kRecordBytes below kAddressSpace, after the
    // type 04 record when it begins a 64 KiB block above the first; returns
    // the end of the text.
    char* putData(char* out, std::uint64_t address, const std::uint8_t* data,
                  int size) const noexcept;

  private:
    int wordBytes_;
    ByteOrder order_;
    LineEnd eol_;
};

}  // namespace veltral
