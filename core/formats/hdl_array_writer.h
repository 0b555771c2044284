// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "formats/memory_file_writers.h"
#include "formats/memory_formats.h"
#include "words/word_text.h"

namespace veltral::detail {

// What the VHDL and SystemVerilog packages share: the words as a list of
// literals, as many to a line as fit in about 80 columns, four spaces in,
// separated by ", "; the package around them is the subclass's.
class HdlArrayWriter : public WordTextWriter<kWordDigitsMaxLength + 32> {
  public:
    // `literalLength` is the length of every word's literal.
    HdlArrayWriter(const MemoryLayout& layout, int literalLength)
        : layout_(layout), perLine_(literalLength + 2 > 76 ? 1 : 76 / (literalLength + 2)) {}

    void begin(std::string& out, std::uint64_t count) override {
        count_ = count;
        beginPackage(out, count);
    }

    char* putWord(char* out, std::uint64_t row, double,
                  std::uint64_t word) const noexcept override {
        char* end = out;
        if ((row - 1) % static_cast<std::uint64_t>(perLine_) == 0) {
            end = PutText(end, "    ");
        } else {
            *end++ = ' ';
        }
        end = putLiteral(end, word);
        if (row < count_) *end++ = ',';
        if (row % static_cast<std::uint64_t>(perLine_) == 0 || row == count_) {
            end = PutLineEnd(end, layout_.eol);
        }
        return end;
    }

    void finish(std::string& out) override { endPackage(out, count_); }

  protected:
    virtual void beginPackage(std::string& out, std::uint64_t count) = 0;
    virtual char* putLiteral(char* out, std::uint64_t word) const noexcept = 0;
    virtual void endPackage(std::string& out, std::uint64_t count) = 0;

    void line(std::string& out, std::string_view text) const {
        AppendTextLine(out, text, layout_.eol);
    }
    static char* PutText(char* out, std::string_view text) noexcept {
        for (const char c : text) *out++ = c;
        return out;
    }

    MemoryLayout layout_;

  private:
    int perLine_;
    std::uint64_t count_ = 0;
};

}  // namespace veltral::detail
