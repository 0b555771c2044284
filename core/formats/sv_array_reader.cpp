// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"
#include "formats/separated_list_lines.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kDecimal("0123456789_", false);
// The value digits of a based literal, and what they run into (x, z, ?).
constexpr ByteSet kValueDigits("_?", true);

// sv: the literals of the first "= '{ ... }", separated by commas: based
// literals with an optional size and signedness (16'h8001, 'b101, 8'sd5;
// white space between the size, the base and the digits) and plain
// decimals, "_" between digits allowed; each is the word's bits, widened
// as SV widens it (a signed literal, a plain decimal among them, with
// copies of its top bit; unsized ones are 32 bits). As Verilator reads
// them, a sized literal's value must fit its size, and the size must not be
// 0; here it must not be wider than the word either.
class SvArrayReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    // After a word: N'h... of up to 16 hex digits, each the word itself.
    std::unique_ptr<WordListLines> listLines() const override {
        if (count_ == 0 || ended_) return nullptr;
        return MakeSeparatedListLines([upper = std::to_string(word().bits) + "'H",
                                       lower = std::to_string(word().bits) + "'h",
                                       wordMask = word().wordMask()](
                                          const char*& p, const char* end, std::uint64_t& value) {
            return TakeHexLiteral(p, end, {lower, upper}, 0, "", value) && (value & ~wordMask) == 0;
        });
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        auto reader = std::make_unique<SvArrayReader>(source, options_, at);
        reader->started_ = true;
        reader->count_ = words;
        return reader;
    }

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            if (!findArray("=", "'{", kSlashComments)) return false;
        }
        if (ended_) return false;
        skip();
        if (count_ > 0) {
            if (scanner_.peek() == '}') {
                ended_ = true;
                return false;
            }
            if (scanner_.peek() != ',') expected("',' or '}'");
            scanner_.advance();
            skip();
        }
        word = literal();
        ++count_;
        return true;
    }

  private:
    void skip() { scanner_.skipSpace(kSlashComments); }

    std::uint64_t literal() {
        const std::size_t line = scanner_.line();
        const int first = scanner_.peek();
        if (first != '\'' && !(first >= '0' && first <= '9')) expected("a literal");
        std::string text;
        std::optional<std::uint64_t> size;
        if (first != '\'') {
            text = scanner_.take(kDecimal);
            if (scanner_.truncated()) notAWord(text, line);
            skip();
            if (scanner_.peek() != '\'') {  // a plain decimal: a signed 32-bit integer, or wider
                const std::optional<std::uint64_t> value = Plain(text, 10);
                if (!value) notAWord(text, line);
                return extended(text, *value, *value >> 32 == 0 ? 32 : 64, true, line);
            }
            size = Plain(text, 10);
            if (!size) notAWord(text, line);
        }
        scanner_.advance();  // the '
        text += '\'';
        const bool isSigned = (scanner_.peek() | 0x20) == 's';
        if (isSigned) {
            text += static_cast<char>(scanner_.peek());
            scanner_.advance();
        }
        const int letter = scanner_.peek() | 0x20;
        const int base = letter == 'h'   ? 16
                         : letter == 'b' ? 2
                         : letter == 'o' ? 8
                         : letter == 'd' ? 10
                                         : 0;
        if (base == 0) notAWord(text, line);
        text += static_cast<char>(scanner_.peek());
        scanner_.advance();
        skip();
        const std::string_view digits = scanner_.take(kValueDigits);
        text += digits;
        if (digits.empty() || scanner_.truncated()) notAWord(text, line);
        const std::optional<std::uint64_t> value = Plain(digits, base);
        if (!value) notAWord(text, line);
        if (!size) return extended(text, *value, 32, isSigned, line);  // unsized: 32 bits
        if (*size == 0) fail("the size of " + quoted(text) + " is 0", line);
        fitting(text, value, line);
        if (*size < 64 && (*value >> *size) != 0) {
            fail(quoted(text) + " does not fit in " + std::to_string(*size) + " bits", line);
        }
        if (*size > static_cast<std::uint64_t>(word().bits)) notAWord(text, line);
        return extended(text, *value, static_cast<int>(*size), isSigned, line);
    }

    // The word of a literal of `width` bits as SV widens it to the word's:
    // with copies of its top bit when it is signed, else with zeros.
    std::uint64_t extended(std::string_view text, std::uint64_t value, int width, bool isSigned,
                           std::size_t line) const {
        if (isSigned && width < word().bits && ((value >> (width - 1)) & 1) != 0) {
            value |= word().wordMask() & ~((std::uint64_t{1} << width) - 1);
        }
        return fitting(text, value, line);
    }

    // `value` when it is a word, else notAWord naming `text`.
    std::uint64_t fitting(std::string_view text, std::optional<std::uint64_t> value,
                          std::size_t line) const {
        if (!value || (*value & ~word().wordMask()) != 0) notAWord(text, line);
        return *value;
    }

    // The number of `digits` in `base`, "_" between them left out.
    static std::optional<std::uint64_t> Plain(std::string_view digits, int base) {
        std::string plain;
        for (const char c : digits) {
            if (c != '_') plain += c;
        }
        return ParseUnsigned(plain, base);
    }

    bool started_ = false;
    bool ended_ = false;
    std::uint64_t count_ = 0;
};

}  // namespace

std::unique_ptr<WordReader> MakeSvArrayReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<SvArrayReader>(source, options);
}

}  // namespace veltral::detail
