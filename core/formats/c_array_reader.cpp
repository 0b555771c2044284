// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <cctype>
#include <string>
#include <vector>

#include "formats/scanned_word_reader.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kLiteral("_", true);

// What an array's declaration says of its elements: signed or unsigned, and
// the width of uintW_t and intW_t.
struct ElementType {
    enum class Sign { Unknown, Unsigned, Signed };
    Sign sign = Sign::Unknown;
    int width = 0;  // 0: not told
};

ElementType TypeOf(const std::vector<std::string>& declaration) {
    ElementType type;
    for (const std::string& run : declaration) {
        std::size_t at = 0;
        while (at < run.size()) {
            std::size_t end = at;
            while (end < run.size() &&
                   (std::isalnum(static_cast<unsigned char>(run[end])) != 0 || run[end] == '_')) {
                ++end;
            }
            const std::string_view name = std::string_view(run).substr(at, end - at);
            at = end == at ? at + 1 : end;
            const bool isUnsigned = name.starts_with("u");
            const std::string_view exact = isUnsigned ? name.substr(1) : name;
            if (name == "unsigned") {
                type.sign = ElementType::Sign::Unsigned;
            } else if (name == "signed" || name == "short" || name == "int" || name == "long") {
                if (type.sign == ElementType::Sign::Unknown) type.sign = ElementType::Sign::Signed;
            } else if (exact == "int8_t" || exact == "int16_t" || exact == "int32_t" ||
                       exact == "int64_t") {
                type.sign = isUnsigned ? ElementType::Sign::Unsigned : ElementType::Sign::Signed;
                type.width = std::stoi(std::string(exact.substr(3)));
            }
        }
    }
    return type;
}

// c: the literals between the first "= {" and its "}", separated by commas
// (one may follow the last): hex, octal (a leading 0) and decimal numbers
// with an optional sign, C's U, L and LL suffixes, and "(-A - B)", the form
// of the least 64-bit value; each what the C compiler makes of it for the
// array's elements:
//   uintW_t, unsigned ...: no sign; a hex literal is the word itself, a
//     decimal or octal one a level for sm and tc, the word for ob and us;
//   intW_t, signed, short, int, long: every literal a level for sm and tc
//     (the word for ob and us), as C converts it to intW_t (0xC000 in an
//     int16_t is -16384);
//   any other type: a hex literal without a sign is the word itself, the
//     others levels (words for ob and us).
class CArrayReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            // Past the comments, the guard and the declaration.
            std::vector<std::string> declaration;
            if (!findArray("=", "{", kSlashComments, &declaration)) return false;
            type_ = TypeOf(declaration);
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
            return element(true, a + b, false, text, line);
        }
        bool negative = false;
        std::string text;
        if (scanner_.peek() == '-' || scanner_.peek() == '+') {
            negative = scanner_.peek() == '-';
            text += static_cast<char>(scanner_.peek());
            scanner_.advance();
            skip();
        }
        const bool signed_ = !text.empty();
        const std::uint64_t n = literal(text);
        return element(negative, n, hex_ && !signed_, text, line);
    }

    // The word of the literal `text`, ±magnitude, for the array's elements;
    // `word` when it is a hex literal without a sign.
    std::uint64_t element(bool negative, std::uint64_t magnitude, bool word,
                          const std::string& text, std::size_t line) const {
        using Sign = ElementType::Sign;
        negative = negative && magnitude != 0;  // C's integers have no -0
        if (type_.sign == Sign::Unsigned && negative) notAWord(text, line);
        if (type_.sign != Sign::Signed) {
            if (!word) return number(negative, magnitude, text, line);
            if ((magnitude & ~this->word().wordMask()) != 0) notAWord(text, line);
            return magnitude;
        }
        if (type_.width != 0) {  // what C's conversion to intW_t keeps, modulo 2^W
            const int width = type_.width;
            const std::uint64_t mask =
                width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
            const std::uint64_t kept = (negative ? 0 - magnitude : magnitude) & mask;
            negative = ((kept >> (width - 1)) & 1) != 0;
            magnitude = negative ? (0 - kept) & mask : kept;
        }
        return number(negative, magnitude, text, line);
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
    ElementType type_;
};

}  // namespace

std::unique_ptr<WordReader> MakeCArrayReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<CArrayReader>(source, options);
}

}  // namespace veltral::detail
