// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/memory_file_writers.h"
#include "formats/npy_layout.h"

namespace veltral::detail {
namespace {

// numpy's .npy of the words: NpyHeader, then each word's element,
// little-endian, zero-extended; with CType::Signed each word's level,
// sign-extended (the levels that numpy.load gives as int8..int64, value =
// level * 2^-F in every code).
class NpyWriter : public WordTextWriter<8> {
  public:
    explicit NpyWriter(const MemoryLayout& layout)
        : layout_(layout), element_(NpyElement::Of(layout.word, layout.cType)) {}

    void begin(std::string& out, std::uint64_t count) override {
        out += NpyHeader(element_, count);
    }

    char* putWord(char* out, std::uint64_t, double, std::uint64_t word) const noexcept override {
        std::uint64_t bits = word;
        if (element_.isSigned) {
            const Level level = layout_.word.levelOf(word);
            bits = level.negative ? std::uint64_t{0} - level.magnitude : level.magnitude;
        }
        for (int i = 0; i < element_.bytes; ++i) *out++ = static_cast<char>(bits >> (8 * i));
        return out;
    }

  private:
    MemoryLayout layout_;
    NpyElement element_;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeNpyWriter(const MemoryLayout& layout) {
    return std::make_unique<NpyWriter>(layout);
}

}  // namespace veltral::detail
