// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kLiteral("_", true);

// c: the literals between the first "= {" and its "}", separated by commas
// (one may follow the last): hex ("0x", the word itself), octal (a leading
// 0) and decimal numbers with an optional sign, C's U, L and LL suffixes,
// and "(-A - B)", the form of the least 64-bit value. Signed numbers are
// levels for sm and tc, words for ob and us.
class CArrayReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            // Past the comments, the guard and the declaration.
            if (!findArray("=", "{", kSlashComments)) return false;
        }
        if (ended_) return false;
        skip();
        if (!first_) {
            if (scanner_.peek() == ',') {
                scanner_.advance();
                skip();
            } else if (scanner_.peek() != '}') {
                expected("',' or '}'");
            }
        }
        if (scanner_.peek() == '}') {
            ended_ = true;
            return false;
        }
        word = item();
        first_ = false;
        return true;
    }

  private:
    void skip() { scanner_.skipSpace(kSlashComments); }

    std::uint64_t item() {
        const std::size_t line = scanner_.line();
        if (scanner_.peek() == '(') {  // "(-A - B)"
            scanner_.advance();
            skip();
            if (scanner_.peek() != '-') expected("'-'");
            scanner_.advance();
            std::string text = "(-";
            const std::uint64_t a = literal(text);
            skip();
            if (scanner_.peek() != '-') expected("'-'");
            scanner_.advance();
            text += " - ";
            const std::uint64_t b = literal(text);
            skip();
            if (scanner_.peek() != ')') expected("')'");
            scanner_.advance();
            text += ')';
            if (a + b < a) notAWord(text, line);
            return number(true, a + b, text, line);
        }
        bool negative = false;
        std::string text;
        if (scanner_.peek() == '-' || scanner_.peek() == '+') {
            negative = scanner_.peek() == '-';
            text += static_cast<char>(scanner_.peek());
            scanner_.advance();
            skip();
        }
        const std::size_t before = text.size();
        const std::uint64_t n = literal(text);
        if (!negative && hex_ && before == 0) {  // a hex literal is the word itself
            if ((n & ~word().wordMask()) != 0) notAWord(text, line);
            return n;
        }
        return number(negative, n, text, line);
    }

    // A literal's value, its text appended to `text`.
    std::uint64_t literal(std::string& text) {
        skip();
        const std::size_t line = scanner_.line();
        std::string_view token = scanner_.take(kLiteral);
        text += token;
        if (token.empty()) expected("a number");
        if (scanner_.truncated() || token[0] < '0' || token[0] > '9') notAWord(text, line);
        token.remove_suffix(SuffixLength(token));
        hex_ = token.size() > 2 && token[0] == '0' && (token[1] | 0x20) == 'x';
        const int base = hex_ ? 16 : token.size() > 1 && token[0] == '0' ? 8 : 10;
        const auto n = ParseUnsigned(hex_ ? token.substr(2) : token, base);
        if (!n) notAWord(text, line);
        return *n;
    }

    // The length of C's integer suffix that `token` ends with: U, L or LL
    // (either case, but not lL), and U before or after the L or LL.
    static std::size_t SuffixLength(std::string_view token) {
        std::size_t end = token.size();  // a digit stays before the suffix
        const auto isU = [&] { return end > 1 && (token[end - 1] | 0x20) == 'u'; };
        bool u = isU();
        if (u) --end;
        if (end > 1 && (token[end - 1] == 'l' || token[end - 1] == 'L')) {
            end -= end > 2 && token[end - 2] == token[end - 1] ? std::size_t{2} : std::size_t{1};
            if (!u && isU()) --end;
        }
        return token.size() - end;
    }

    std::uint64_t number(bool negative, std::uint64_t magnitude, const std::string& text,
                         std::size_t line) const {
        const auto word = WordOfNumber(negative, magnitude, this->word());
        if (!word) notAWord(text, line);
        return *word;
    }

    bool started_ = false;
    bool ended_ = false;
    bool first_ = true;
    bool hex_ = false;
};

}  // namespace

std::unique_ptr<WordReader> MakeCArrayReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<CArrayReader>(source, options);
}

}  // namespace veltral::detail
