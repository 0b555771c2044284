// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <optional>

#include "formats/format_table.h"
#include "formats/memory_file_writers.h"
#include "words/number_text.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral::detail {
namespace {

// Packed I/Q pairs, from the words of the pairs as they come, the I word
// then the Q word (append() takes each with its value; begin()'s count
// counts them, two a pair). Each pair is the word (I << N) | Q of 2N bits:
// the formats of words write it through their own writer of
// PackedWord(element); values and levels write a pair a line, "I Q"; grid,
// table and csv a line a pair with both values:
//   grid:  ROW (from 1), the DEC texts of I and Q, "0x" and the packed
//          word's hex digits, its binary digits, tab-separated;
//   table: I and Q as "%9.6f", "0x" and the hex digits, the binary digits,
//          four spaces between;
//   csv:   the header "index,i,q,word", then the pair's index from 0, the
//          exact values of I and Q and "0x" and the hex digits.
class PackedPairWriter : public MemoryFileWriter {
  public:
    explicit PackedPairWriter(const MemoryLayout& layout)
        : layout_(layout), packed_(PackedWord(layout.word)) {
        MemoryLayout inner = layout;
        if (layout.format == MemoryFormat::Values || layout.format == MemoryFormat::Levels) {
            inner.complex = ComplexLayout::Interleaved;
            pairLines_ = true;
        } else if (!ShowsPair(layout.format)) {
            inner.complex = ComplexLayout::None;
            inner.word = packed_;
            inner.pairElement = layout.word;
        }
        if (pairLines_ || !ShowsPair(layout.format)) inner_ = MakeMemoryFileWriter(inner);
    }

    void begin(std::string& out, std::uint64_t count) override {
        if (inner_) inner_->begin(out, pairLines_ ? count : count / 2);
        if (layout_.format == MemoryFormat::Csv) AppendTextLine(out, "index,i,q,word", layout_.eol);
    }

    void append(std::string& out, std::uint64_t row, double value, std::uint64_t word) override {
        if (pairLines_) {
            inner_->append(out, row, value, word);
            return;
        }
        if (!i_) {
            i_ = {value, word};
            return;
        }
        const std::uint64_t pair = (row + 1) / 2;
        const std::uint64_t packed = PackPair(i_->word, word, layout_.word.bits);
        if (inner_) {
            inner_->append(out, pair, 0.0, packed);
        } else {
            appendPairLine(out, pair, i_->value, value, i_->word, word, packed);
        }
        i_.reset();
    }

    void finish(std::string& out) override {
        if (inner_) inner_->finish(out);
    }

  private:
    struct Element {
        double value;
        std::uint64_t word;
    };

    static bool ShowsPair(MemoryFormat format) noexcept {
        return format == MemoryFormat::Grid || format == MemoryFormat::Table ||
               format == MemoryFormat::Csv;
    }

    void appendPairLine(std::string& out, std::uint64_t pair, double iValue, double qValue,
                        std::uint64_t iWord, std::uint64_t qWord, std::uint64_t packed) const {
        char line[2 * kFixed6MaxLength + 2 * kExactValueMaxLength + 128];
        char* end = line;
        const auto hex = [&] { end = PutHexDigits(end, packed, packed_.hexDigits()); };
        switch (layout_.format) {
            case MemoryFormat::Grid:
                end = PutDecimal(end, pair);
                *end++ = '\t';
                end = PutDecText(end, iValue, '.');
                *end++ = '\t';
                end = PutDecText(end, qValue, '.');
                *end++ = '\t';
                *end++ = '0';
                *end++ = 'x';
                hex();
                *end++ = '\t';
                end = PutBinaryDigits(end, packed, packed_.bits);
                break;
            case MemoryFormat::Table:
                end = PutFixed6(end, iValue);
                end = Put(end, "    ");
                end = PutFixed6(end, qValue);
                end = Put(end, "    0x");
                hex();
                end = Put(end, "    ");
                end = PutBinaryDigits(end, packed, packed_.bits);
                break;
            default:  // csv: the exact values of the words
                end = PutDecimal(end, pair - 1);
                *end++ = ',';
                end = PutExactValue(end, layout_.word.levelOf(iWord), layout_.word.fractionBits);
                *end++ = ',';
                end = PutExactValue(end, layout_.word.levelOf(qWord), layout_.word.fractionBits);
                end = Put(end, ",0x");
                hex();
                break;
        }
        end = PutLineEnd(end, layout_.eol);
        out.append(line, static_cast<std::size_t>(end - line));
    }

    static char* Put(char* out, std::string_view text) noexcept {
        for (const char c : text) *out++ = c;
        return out;
    }

    MemoryLayout layout_;
    WordFormat packed_;
    bool pairLines_ = false;
    std::unique_ptr<MemoryFileWriter> inner_;
    std::optional<Element> i_;  // the I of the pair going on
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakePackedPairWriter(const MemoryLayout& layout) {
    return std::make_unique<PackedPairWriter>(layout);
}

}  // namespace veltral::detail
