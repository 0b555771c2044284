// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <cstring>

#include "formats/memory_file_writers.h"
#include "words/packed_chars.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

// Intel (Altera) memory-initialisation file: "-- DESCRIPTION",
// "DEPTH = COUNT;", "WIDTH = N;", "ADDRESS_RADIX = HEX;", "DATA_RADIX = R;"
// (HEX, BIN, or for decimals DEC where levels are signed, UNS where words are
// unsigned), "CONTENT BEGIN", one "ADDR : WORD;" line per word (ADDR in hex,
// as many digits as COUNT - 1 needs), "END;".
class MifWriter : public WordTextWriter<kWordDigitsMaxLength + 32> {
  public:
    explicit MifWriter(const MemoryLayout& layout) : layout_(layout) {}

    void begin(std::string& out, std::uint64_t count) override {
        Line(out, "-- " + DescribeLayout(layout_));
        Line(out, "DEPTH = " + std::to_string(count) + ";");
        Line(out, "WIDTH = " + std::to_string(layout_.word.bits) + ";");
        Line(out, "ADDRESS_RADIX = HEX;");
        Line(out, std::string("DATA_RADIX = ") + DataRadix() + ";");
        Line(out, "CONTENT BEGIN");
        addressDigits_ = 1;
        for (std::uint64_t last = count > 0 ? count - 1 : 0; last > 0xF; last >>= 4) {
            ++addressDigits_;
        }
    }

    char* putWord(char* out, std::uint64_t row, double,
                  std::uint64_t word) const noexcept override {
        char* end = out;
        if (addressDigits_ <= 8) {  // the address's digits by arithmetic, stored at once
            StoreChars(end, EightHexDigitChars(row - 1) >> (8 * (8 - addressDigits_)));
            end += addressDigits_;
        } else {
            end = PutHexDigits(end, row - 1, addressDigits_);
        }
        std::memcpy(end, " : ", 3);
        end += 3;
        const int digits = layout_.word.hexDigits();
        if (layout_.radix == Radix::Hex && digits <= 8) {
            StoreChars(end, EightHexDigitChars(word) >> (8 * (8 - digits)));
            end += digits;
        } else {
            end = PutWordDigits(end, word, layout_.word, layout_.radix);
        }
        *end++ = ';';
        return PutLineEnd(end, layout_.eol);
    }

    void finish(std::string& out) override { Line(out, "END;"); }

  private:
    const char* DataRadix() const noexcept {
        switch (layout_.radix) {
            case Radix::Hex:
                return "HEX";
            case Radix::Bin:
                return "BIN";
            case Radix::Dec:
                break;
        }
        return HasSignedDecimal(layout_.word.code) ? "DEC" : "UNS";
    }

    void Line(std::string& out, std::string_view text) const {
        AppendTextLine(out, text, layout_.eol);
    }

    MemoryLayout layout_;
    int addressDigits_ = 1;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeMifWriter(const MemoryLayout& layout) {
    return std::make_unique<MifWriter>(layout);
}

}  // namespace veltral::detail
