// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/memory_file_writers.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral::detail {
namespace {

// Comma-separated values: the header line "index,value,word", then a line a
// word: its index from 0, its exact value as -f values writes it, and the
// word as "0x" and ceil(N/4) hex digits (text to a spreadsheet, never a
// number). No field needs quotes.
class CsvWriter : public WordTextWriter<20 + kExactValueMaxLength + 24> {
  public:
    explicit CsvWriter(const MemoryLayout& layout) : layout_(layout) {}

    void begin(std::string& out, std::uint64_t) override {
        AppendTextLine(out, "index,value,word", layout_.eol);
    }

    char* putWord(char* out, std::uint64_t row, double,
                  std::uint64_t word) const noexcept override {
        out = PutDecimal(out, row - 1);
        *out++ = ',';
        out = PutExactValue(out, layout_.word.levelOf(word), layout_.word.fractionBits);
        *out++ = ',';
        *out++ = '0';
        *out++ = 'x';
        out = PutHexDigits(out, word, layout_.word.hexDigits());
        return PutLineEnd(out, layout_.eol);
    }

  private:
    MemoryLayout layout_;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeCsvWriter(const MemoryLayout& layout) {
    return std::make_unique<CsvWriter>(layout);
}

}  // namespace veltral::detail
