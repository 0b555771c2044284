// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/memory_file_writers.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

// The .mem of Vivado's updatemem and of $readmemh: the address line "@0000"
// before the first word, then each word's ceil(N/4) hex digits on a line of
// its own (no "0x", which updatemem refuses). No words give an empty file,
// since an address needs a word after it.
class XilinxMemWriter : public WordTextWriter<kWordDigitsMaxLength + 16> {
  public:
    explicit XilinxMemWriter(const MemoryLayout& layout) : layout_(layout) {}

    char* putWord(char* out, std::uint64_t row, double,
                  std::uint64_t word) const noexcept override {
        if (row == 1) {
            for (const char c : std::string_view("@0000")) *out++ = c;
            out = PutLineEnd(out, layout_.eol);
        }
        out = PutHexDigits(out, word, layout_.word.hexDigits());
        return PutLineEnd(out, layout_.eol);
    }

  private:
    MemoryLayout layout_;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeXilinxMemWriter(const MemoryLayout& layout) {
    return std::make_unique<XilinxMemWriter>(layout);
}

}  // namespace veltral::detail
