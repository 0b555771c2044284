// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/intel_hex_records.h"
#include "formats/intel_hex_run.h"
#include "formats/memory_file_writers.h"

namespace veltral::detail {
namespace {

// Intel HEX: the words laid out as IntelHexLayout tells, in data records
// of 16 bytes, then the end record ":00000001FF". More than 4 GiB of data
// throws std::length_error.
class IntelHexWriter : public MemoryFileWriter {
  public:
    explicit IntelHexWriter(const MemoryLayout& layout)
        : layout_(layout.word.bytes(), layout.byteOrder, layout.eol), run_(layout_, 0) {}

    void append(std::string& out, std::uint64_t, double, std::uint64_t word) override {
        if (!IntelHexLayout::holds(run_.address() +
                                   static_cast<std::uint64_t>(layout_.wordBytes())))
            IntelHexLayout::tooMuchData();
        char text[IntelHexRun::kWordTextMax];
        out.append(text, static_cast<std::size_t>(run_.put(text, word) - text));
    }

    void finish(std::string& out) override {
        char text[IntelHexLayout::kDataTextMax];
        out.append(text, static_cast<std::size_t>(run_.finish(text) - text));
        AppendIntelHexRecord(out, 0, 0x01, nullptr, 0, layout_.eol());
    }

    const IntelHexLayout* intelHexLayout() const noexcept override { return &layout_; }

  private:
    IntelHexLayout layout_;
    IntelHexRun run_;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeIntelHexWriter(const MemoryLayout& layout) {
    return std::make_unique<IntelHexWriter>(layout);
}

}  // namespace veltral::detail
