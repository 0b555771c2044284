// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <stdexcept>

#include "formats/intel_hex_records.h"
#include "formats/memory_file_writers.h"

namespace veltral::detail {
namespace {

// Type 02 offsets of 16 words reach 2^20 words in all.
constexpr std::uint64_t kMostWords = std::uint64_t{1} << 20;

// Intel HEX as Quartus reads it for a memory of width N: addresses count
// words, not bytes. One data record a word, at the word's index, of
// ceil(N/8) bytes, most significant first (the word zero-extended to whole
// bytes); before the first word of each further 65536 an address offset
// record (type 02, the offset in units of 16 words, as Quartus documents
// it); the end record ":00000001FF". More than 2^20 words throws
// std::length_error.
class QuartusHexWriter : public MemoryFileWriter {
  public:
    explicit QuartusHexWriter(const MemoryLayout& layout)
        : layout_(layout), wordBytes_(layout.word.bytes()) {}

    void append(std::string& out, std::uint64_t, double, std::uint64_t word) override {
        if (next_ == kMostWords) {
            throw std::length_error("too many words for quartus-hex: more than 1048576");
        }
        if (next_ > 0 && (next_ & 0xFFFF) == 0) {
            const auto offset = static_cast<std::uint32_t>((next_ >> 16) << 12);
            const std::uint8_t data[2] = {static_cast<std::uint8_t>(offset >> 8),
                                          static_cast<std::uint8_t>(offset)};
            AppendIntelHexRecord(out, 0, 0x02, data, 2, layout_.eol);
        }
        std::uint8_t bytes[8];
        for (int i = 0; i < wordBytes_; ++i) {
            bytes[i] = static_cast<std::uint8_t>(word >> (8 * (wordBytes_ - 1 - i)));
        }
        AppendIntelHexRecord(out, static_cast<std::uint16_t>(next_), 0x00, bytes, wordBytes_,
                             layout_.eol);
        ++next_;
    }

    void finish(std::string& out) override {
        AppendIntelHexRecord(out, 0, 0x01, nullptr, 0, layout_.eol);
    }

  private:
    MemoryLayout layout_;
    int wordBytes_;
    std::uint64_t next_ = 0;  // the index of the next word
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeQuartusHexWriter(const MemoryLayout& layout) {
    return std::make_unique<QuartusHexWriter>(layout);
}

}  // namespace veltral::detail
