// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "formats/memory_file_writers.h"
#include "formats/memory_formats.h"
#include "words/word_format.h"
#include "words/word_text.h"

namespace veltral::detail {

// The layout the Xilinx files share: a comment line naming the words (the
// file itself holds nothing that tells sign-magnitude from two's
// complement), a radix line, a key line, then the words in that radix
// separated by "," and a line end, and a closing ";":
//   ; 16-bit sign-magnitude words, 15 fraction bits, mode round, overflow saturate
//   RADIX_KEY=16;        (10 or 2 with another radix)
//   LIST_KEY=
//   WORD,
//   ...
//   WORD;
// Without words the list is just ";".
class CoeListWriter : public WordTextWriter<kWordDigitsMaxLength + 4> {
  public:
    CoeListWriter(const MemoryLayout& layout, std::string radixKey, std::string listKey,
                  bool signExtendHex)
        : layout_(layout),
          radixKey_(std::move(radixKey)),
          listKey_(std::move(listKey)),
          signExtendHex_(signExtendHex) {}

    void begin(std::string& out, std::uint64_t) override {
        const char* radix = layout_.radix == Radix::Hex   ? "16"
                            : layout_.radix == Radix::Dec ? "10"
                                                          : "2";
        AppendTextLine(out, "; " + DescribeLayout(layout_), layout_.eol);
        AppendTextLine(out, radixKey_ + "=" + radix + ";", layout_.eol);
        AppendTextLine(out, listKey_ + "=", layout_.eol);
    }
    char* putWord(char* out, std::uint64_t row, double,
                  std::uint64_t word) const noexcept override {
        if (row > 1) {
            *out++ = ',';
            out = PutLineEnd(out, layout_.eol);
        }
        return PutWordDigits(out, word, layout_.word, layout_.radix, signExtendHex_);
    }

    void finish(std::string& out) override { AppendTextLine(out, ";", layout_.eol); }

  private:
    MemoryLayout layout_;
    std::string radixKey_;
    std::string listKey_;
    bool signExtendHex_;
};

}  // namespace veltral::detail
