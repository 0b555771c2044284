// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "formats/scanned_word_reader.h"
#include "formats/separated_list_lines.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kLiteral("_", true);

// What an array's declaration says of its elements, as the C compiler
// takes them: signed or not, and how wide. A type it does not name (a
// typedef of its own) is not known.
struct ElementType {
    bool known = false;
    bool signKnown = true;  // false for plain char, signed on some machines only
    bool isSigned = false;
    int width = 0;
    bool atLeast = false;  // long: 32 bits on some machines, 64 on others
};

// The count between the last "[" and "]" of the declaration, when it is a
// number ("t[4]", "t [ 0x10 ]"); none for "t[]" or a name.
std::optional<std::uint64_t> CountOf(const std::vector<std::string>& declaration) {
    std::string text;
    for (const std::string& run : declaration) text += run + ' ';
    const std::size_t open = text.rfind('[');
    const std::size_t close = text.find(']', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    std::string count = text.substr(open + 1, close - open - 1);
    std::erase(count, ' ');
    const bool hex = count.size() > 2 && count[0] == '0' && (count[1] | 0x20) == 'x';
    return ParseUnsigned(hex ? std::string_view(count).substr(2) : std::string_view(count),
                         hex ? 16 : 10);
}

// An integer literal as C reads it: its value, base and suffix.
struct CLiteral {
    std::uint64_t value = 0;
    bool hex = false;
    bool decimal = true;
    bool isUnsigned = false;  // a U
    int longs = 0;            // L or LL
};

// A value of C's arithmetic: sign and magnitude.
struct CValue {
    bool negative = false;
    std::uint64_t magnitude = 0;
    bool operator==(const CValue&) const = default;
};

// The type C gives `literal` (C11 6.4.4.1), with longs of `longBits` bits:
// whether it is unsigned, and its width; none when no type holds it.
std::optional<std::pair<bool, int>> LiteralType(const CLiteral& literal, int longBits) {
    const int widths[] = {32, longBits, 64};  // int, long, long long
    for (int rank = literal.longs; rank < 3; ++rank) {
        const int bits = widths[rank];
        const std::uint64_t most = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
        if (!literal.isUnsigned && literal.value <= most / 2) return std::pair{false, bits};
        if ((literal.isUnsigned || !literal.decimal) && literal.value <= most) {
            return std::pair{true, bits};
        }
    }
    return std::nullopt;
}

// The value of `literal`, negated when `negate`, in its own type: an
// unsigned one wraps (-1u is 2^32 - 1).
std::optional<CValue> LiteralValue(const CLiteral& literal, bool negate, int longBits) {
    const auto type = LiteralType(literal, longBits);
    if (!type) return std::nullopt;
    const auto [isUnsigned, bits] = *type;
    if (!negate || literal.value == 0) return CValue{false, literal.value};
    if (!isUnsigned) return CValue{true, literal.value};
    const std::uint64_t wrapped = 0 - literal.value;
    return CValue{false, bits == 64 ? wrapped : wrapped & ((std::uint64_t{1} << bits) - 1)};
}

// (-A - B) in C's arithmetic, for two literals of signed types: none when
// either is unsigned or the difference overflows.
std::optional<CValue> DifferenceValue(const CLiteral& a, const CLiteral& b, int longBits) {
    const auto typeA = LiteralType(a, longBits);
    const auto typeB = LiteralType(b, longBits);
    if (!typeA || !typeB || typeA->first || typeB->first) return std::nullopt;
    const int bits = std::max(typeA->second, typeB->second);
    const std::uint64_t sum = a.value + b.value;
    if (sum < a.value || sum > (std::uint64_t{1} << (bits - 1))) return std::nullopt;
    return CValue{sum != 0, sum};
}

// ±magnitude as C's conversion to the signed element type `type` keeps it:
// modulo 2^W for a type of W bits (0xC000 in an int16_t is -16384); only
// what 32 bits hold for long, the same on every machine, else none. C's
// integers have no -0.
std::optional<CValue> SignedElementValue(const ElementType& type, bool negative,
                                         std::uint64_t magnitude) {
    negative = negative && magnitude != 0;
    const int width = type.width;
    const std::uint64_t mask = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
    if (type.atLeast) {
        if (magnitude > (negative ? mask / 2 + 1 : mask / 2)) return std::nullopt;
        return CValue{negative, magnitude};
    }
    const std::uint64_t kept = (negative ? 0 - magnitude : magnitude) & mask;
    const bool keptNegative = ((kept >> (width - 1)) & 1) != 0;
    return CValue{keptNegative, keptNegative ? (0 - kept) & mask : kept};
}

// A decimal literal as the writer writes a level: an optional "-", then
// "0" or 1 to 19 digits without a leading zero (which would make it octal),
// into `value`; moved past only when whole.
bool TakeDecimalLiteral(const char*& p, const char* end, bool& negative, std::uint64_t& value) {
    const char* q = p;
    negative = q != end && *q == '-';
    if (negative) ++q;
    const char* const first = q;
    std::uint64_t n = 0;
    for (; q != end && *q >= '0' && *q <= '9' && q - first < 19; ++q) {
        n = n * 10 + static_cast<std::uint64_t>(*q - '0');
    }
    const bool digitsEnd = q == end || *q < '0' || *q > '9';
    if (q == first || !digitsEnd || (*first == '0' && q - first > 1)) return false;
    value = n;
    p = q;
    return true;
}

// The element type of the declaration's words: uintW_t and intW_t (W 8,
// 16, 32, 64), CMSIS's q7_t, q15_t, q31_t and q63_t (int8_t to int64_t), and
// C's char, short, int, long and long long, signed or unsigned, of the
// widths every C compiler of today gives them.
ElementType TypeOf(const std::vector<std::string>& declaration) {
    ElementType type;
    int longs = 0;
    bool isUnsigned = false;
    bool isSigned = false;
    bool isChar = false;
    bool isShort = false;
    bool isInt = false;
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
            static constexpr std::string_view kExact[] = {"int8_t", "int16_t", "int32_t",
                                                          "int64_t"};
            static constexpr std::string_view kQ[] = {"q7_t", "q15_t", "q31_t", "q63_t"};
            for (int i = 0; i < 4; ++i) {
                const bool u = name.size() == kExact[i].size() + 1 && name[0] == 'u' &&
                               name.substr(1) == kExact[i];
                if (u || name == kExact[i] || name == kQ[i]) {
                    return {true, true, !u, 8 << i, false};
                }
            }
            longs += name == "long" ? 1 : 0;
            isUnsigned = isUnsigned || name == "unsigned";
            isSigned = isSigned || name == "signed";
            isChar = isChar || name == "char";
            isShort = isShort || name == "short";
            isInt = isInt || name == "int";
        }
    }
    if (!(isUnsigned || isSigned || isChar || isShort || isInt || longs > 0)) return type;
    type.known = true;
    type.signKnown = !isChar || isUnsigned || isSigned;
    type.isSigned = !isUnsigned;
    type.width = isChar ? 8 : isShort ? 16 : longs >= 2 ? 64 : 32;
    type.atLeast = longs == 1;
    return type;
}

// c: the literals between the first "= {" and its "}", separated by commas
// (one may follow the last), as many as a count in the declaration says:
// hex, octal (a leading 0) and decimal numbers with an optional sign, C's
// U, L and LL suffixes, and "(-A - B)", the form of the least 64-bit value;
// each what the C compiler makes of it for the array's elements (TypeOf),
// and an error where it would not keep the literal's value:
//   unsigned types: no sign; a hex literal is the word itself, a decimal
//     or octal one a level for sm and tc, the word for ob and us;
//   signed types: every literal a level for sm and tc (the word for ob and
//     us) as C converts it to the type (0xC000 in an int16_t is -16384);
//   plain char: neither a sign nor a top bit, which reads alike both ways;
//   a type of the file's own (a typedef), whose width and sign are not
//     told: an error, "the array's elements are of no C integer type...".
class CArrayReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    // After a word of an array of an unsigned type: hex literals without a
    // sign or a suffix, each the word itself; of a signed type: decimal
    // literals, each a level (or the word for ob and us) as element() takes
    // it.
    std::unique_ptr<WordListLines> listLines() const override {
        if (first_ || ended_ || !type_.known) return nullptr;
        if (type_.isSigned && type_.signKnown) {
            return MakeSeparatedListLines([type = type_, format = word()](const char*& p,
                                                                          const char* end,
                                                                          std::uint64_t& value) {
                CLiteral number;
                bool negative = false;
                const char* q = p;
                if (!TakeDecimalLiteral(q, end, negative, number.value)) return false;
                const auto wide = LiteralValue(number, negative, 64);
                if (!wide || wide != LiteralValue(number, negative, 32)) return false;
                const auto kept = SignedElementValue(type, wide->negative, wide->magnitude);
                const auto word =
                    kept ? WordOfNumber(kept->negative, kept->magnitude, format) : std::nullopt;
                if (!word) return false;
                value = *word;
                p = q;
                return true;
            });
        }
        return MakeSeparatedListLines([type = type_, wordMask = word().wordMask()](
                                          const char*& p, const char* end, std::uint64_t& value) {
            CLiteral number;
            number.hex = true;
            number.decimal = false;
            const char* q = p;
            if (!TakeHexLiteral(q, end, {"0x", "0X"}, 0, "", number.value)) return false;
            const auto wide = LiteralValue(number, false, 64);
            if (!wide || wide != LiteralValue(number, false, 32)) return false;
            const std::uint64_t mask =
                type.width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << type.width) - 1;
            const std::uint64_t most = type.signKnown ? mask : mask >> 1;
            if (wide->magnitude > most || (wide->magnitude & ~wordMask) != 0) return false;
            value = wide->magnitude;
            p = q;
            return true;
        });
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        auto reader = std::make_unique<CArrayReader>(source, options_, at);
        reader->started_ = true;
        reader->first_ = false;
        reader->type_ = type_;
        reader->declaredCount_ = declaredCount_;
        reader->count_ = words;
        return reader;
    }

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            // Past the comments, the guard and the declaration.
            std::vector<std::string> declaration;
            if (!findArray("=", "{", kSlashComments, &declaration)) return false;
            type_ = TypeOf(declaration);
            declaredCount_ = CountOf(declaration);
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
            // C fills the rest of a longer array with zeros and drops what
            // a shorter one has no room for.
            if (declaredCount_ && *declaredCount_ != count_) {
                fail("the array is declared of " + std::to_string(*declaredCount_) +
                         " words, its list holds " + std::to_string(count_),
                     scanner_.line());
            }
            return false;
        }
        word = item();
        first_ = false;
        ++count_;
        return true;
    }

  private:
    void skip() { scanner_.skipSpace(kSlashComments); }

    std::uint64_t item() {
        const std::size_t line = scanner_.line();
        std::string text;
        std::optional<CValue> value[2];  // with longs of 64 bits, and of 32
        bool word = false;
        if (scanner_.peek() == '(') {  // "(-A - B)"
            scanner_.advance();
            skip();
            if (scanner_.peek() != '-') expected("'-'");
            scanner_.advance();
            text = "(-";
            const CLiteral a = literal(text);
            skip();
            if (scanner_.peek() != '-') expected("'-'");
            scanner_.advance();
            text += " - ";
            const CLiteral b = literal(text);
            skip();
            if (scanner_.peek() != ')') expected("')'");
            scanner_.advance();
            text += ')';
            value[0] = DifferenceValue(a, b, 64);
            value[1] = DifferenceValue(a, b, 32);
        } else {
            bool negative = false;
            if (scanner_.peek() == '-' || scanner_.peek() == '+') {
                negative = scanner_.peek() == '-';
                text += static_cast<char>(scanner_.peek());
                scanner_.advance();
                skip();
            }
            const bool sign = !text.empty();
            const CLiteral number = literal(text);
            word = number.hex && !sign;
            value[0] = LiteralValue(number, negative, 64);
            value[1] = LiteralValue(number, negative, 32);
        }
        // The same on every machine, whether its longs have 64 bits or 32.
        if (!value[0] || value[0] != value[1]) notAWord(text, line);
        return element(value[0]->negative, value[0]->magnitude, word, text, line);
    }

    // The word of the literal `text`, ±magnitude, for the array's elements;
    // `word` when it is a hex literal without a sign.
    std::uint64_t element(bool negative, std::uint64_t magnitude, bool word,
                          const std::string& text, std::size_t line) const {
        if (!type_.known) {
            fail(
                "the array's elements are of no C integer type that tells their width "
                "(uintW_t, intW_t, q15_t, char, short, int, long long, signed or unsigned)",
                line);
        }
        if (!type_.isSigned || !type_.signKnown) {
            negative = negative && magnitude != 0;  // C's integers have no -0
            const int width = type_.width;
            const std::uint64_t mask =
                width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
            // A value the type holds as it is, else C would change it.
            const std::uint64_t most = type_.signKnown ? mask : mask >> 1;
            if (negative || magnitude > most) notAWord(text, line);
            if (!word) return number(false, magnitude, text, line);
            if ((magnitude & ~this->word().wordMask()) != 0) notAWord(text, line);
            return magnitude;
        }
        const auto kept = SignedElementValue(type_, negative, magnitude);
        if (!kept) notAWord(text, line);
        return number(kept->negative, kept->magnitude, text, line);
    }

    // A literal, its text appended to `text`.
    CLiteral literal(std::string& text) {
        skip();
        const std::size_t line = scanner_.line();
        std::string_view token = scanner_.take(kLiteral);
        text += token;
        if (token.empty()) expected("a number");
        if (scanner_.truncated() || token[0] < '0' || token[0] > '9') notAWord(text, line);
        const std::string_view suffix = token.substr(token.size() - SuffixLength(token));
        token.remove_suffix(suffix.size());
        CLiteral literal;
        literal.hex = token.size() > 2 && token[0] == '0' && (token[1] | 0x20) == 'x';
        literal.decimal = !literal.hex && !(token.size() > 1 && token[0] == '0');
        literal.isUnsigned = suffix.find_first_of("uU") != std::string_view::npos;
        literal.longs = static_cast<int>(suffix.size()) - (literal.isUnsigned ? 1 : 0);
        const auto n = ParseUnsigned(literal.hex ? token.substr(2) : token, literal.hex       ? 16
                                                                            : literal.decimal ? 10
                                                                                              : 8);
        if (!n) notAWord(text, line);
        literal.value = *n;
        return literal;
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
    ElementType type_;
    std::optional<std::uint64_t> declaredCount_;
    std::uint64_t count_ = 0;
};

}  // namespace

std::unique_ptr<WordReader> MakeCArrayReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<CArrayReader>(source, options);
}

}  // namespace veltral::detail
