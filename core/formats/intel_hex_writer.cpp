// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <stdexcept>

#include "formats/memory_file_writers.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

constexpr int kRecordBytes = 16;
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Intel HEX: word i fills ceil(N/8) bytes from byte address i * ceil(N/8),
// least significant first unless ByteOrder::Big; data records of 16 bytes
// (the last may be shorter), an extended linear address record (type 04)
// before the first record of every 64 KiB block above the first, and the
// end record ":00000001FF". More than 4 GiB of data throws std::length_error.
class IntelHexWriter : public MemoryFileWriter {
  public:
    explicit IntelHexWriter(const MemoryLayout& layout)
        : layout_(layout), wordBytes_(layout.word.bytes()) {}

    void append(std::string& out, std::uint64_t, double, std::uint64_t word) override {
        if (nextAddress_ + static_cast<std::uint64_t>(wordBytes_) > kAddressSpace) {
            throw std::length_error("too many words for Intel HEX: more than 4 GiB of data");
        }
        for (int i = 0; i < wordBytes_; ++i) {
            const int shift = 8 * (layout_.byteOrder == ByteOrder::Little ? i : wordBytes_ - 1 - i);
            record_[filled_++] = static_cast<std::uint8_t>(word >> shift);
            if (filled_ == kRecordBytes) WriteData(out);
        }
        nextAddress_ += static_cast<std::uint64_t>(wordBytes_);
    }

    void finish(std::string& out) override {
        if (filled_ > 0) WriteData(out);
        WriteRecord(out, 0, 0x01, nullptr, 0);
    }

  private:
    // The filled record, at byte address recordAddress_; records start at
    // multiples of 16, so none crosses a 64 KiB block.
    void WriteData(std::string& out) {
        const auto block = static_cast<std::uint32_t>(recordAddress_ >> 16);
        if (block != block_) {
            const std::uint8_t upper[2] = {static_cast<std::uint8_t>(block >> 8),
                                           static_cast<std::uint8_t>(block)};
            WriteRecord(out, 0, 0x04, upper, 2);
            block_ = block;
        }
        WriteRecord(out, static_cast<std::uint16_t>(recordAddress_), 0x00, record_, filled_);
        recordAddress_ += static_cast<std::uint64_t>(filled_);
        filled_ = 0;
    }

    void WriteRecord(std::string& out, std::uint16_t address, std::uint8_t type,
                     const std::uint8_t* data, int size) const {
        unsigned sum = static_cast<unsigned>(size) + (address >> 8u) + (address & 0xFFu) + type;
        char line[48];  // ":", count, address, type, 16 data bytes, checksum, line end
        char* end = line;
        *end++ = ':';
        end = PutHexDigits(end, static_cast<std::uint32_t>(size), 2);
        end = PutHexDigits(end, address, 4);
        end = PutHexDigits(end, type, 2);
        for (int i = 0; i < size; ++i) {
            end = PutHexDigits(end, data[i], 2);
            sum += data[i];
        }
        end = PutHexDigits(end, (0x100u - (sum & 0xFFu)) & 0xFFu, 2);
        end = PutLineEnd(end, layout_.eol);
        out.append(line, static_cast<std::size_t>(end - line));
    }

    MemoryLayout layout_;
    int wordBytes_;
    std::uint8_t record_[kRecordBytes] = {};
    int filled_ = 0;
    std::uint64_t recordAddress_ = 0;  // of record_[0]
    std::uint64_t nextAddress_ = 0;    // of the next word
    std::uint32_t block_ = 0;          // the upper 16 bits last set (0 at the start)
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeIntelHexWriter(const MemoryLayout& layout) {
    return std::make_unique<IntelHexWriter>(layout);
}

}  // namespace veltral::detail
