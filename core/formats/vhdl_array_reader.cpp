// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"
#include "formats/separated_list_lines.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kName("_", true);
constexpr ByteSet kStringBytes("_", true);

int DigitOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = c | 0x20;
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return 99;
}

// A binary string of exactly `digits` (at most 64) bits, "0101", into
// `value`; moved past only when whole.
bool TakeBinaryString(const char*& p, const char* end, std::size_t digits,
                      std::uint64_t& value) noexcept {
    if (static_cast<std::size_t>(end - p) < digits + 2 || p[0] != '"' || p[digits + 1] != '"') {
        return false;
    }
    std::uint64_t n = 0;
    for (std::size_t i = 1; i <= digits; ++i) {
        if (p[i] != '0' && p[i] != '1') return false;
        n = (n << 1) | static_cast<std::uint64_t>(p[i] == '1');
    }
    value = n;
    p += digits + 2;
    return true;
}

// vhdl: the aggregate after the first ":= (": bit-string literals x"...",
// b"...", o"...", d"..." (u and s before the base, a size before them) and
// plain binary strings "...", "_" between digits of a bit string, each
// optionally after "I =>" with I the word's index (for every word or for
// none); separated by commas; "--" and "/* */" comments. As GHDL reads
// them, each literal is exactly N bits: a size shorter than the digits
// may only drop zeros (copies of the sign bit after s), a size of 0 is an
// error, a longer one pads with zeros (copies of the sign bit).
class VhdlArrayReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    // After a positional word: x"..." of N/4 hex digits where N is a
    // multiple of 4, else "..." of N binary digits; each the word.
    std::unique_ptr<WordListLines> listLines() const override {
        const int bits = word().bits;
        if (count_ == 0 || ended_ || named_) return nullptr;
        if (bits % 4 != 0) {
            return MakeSeparatedListLines(
                [digits = static_cast<std::size_t>(bits)](const char*& p, const char* end,
                                                          std::uint64_t& value) {
                    return TakeBinaryString(p, end, digits, value);
                });
        }
        return MakeSeparatedListLines([digits = static_cast<std::size_t>(bits / 4)](
                                          const char*& p, const char* end, std::uint64_t& value) {
            return TakeHexLiteral(p, end, {"x\"", "X\""}, digits, "\"", value);
        });
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        auto reader = std::make_unique<VhdlArrayReader>(source, options_, at);
        reader->started_ = true;
        reader->count_ = words;
        return reader;
    }

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            if (!findArray(":=", "(", kComments)) return false;
        }
        if (ended_) return false;
        skip();
        if (count_ > 0) {
            if (scanner_.peek() == ')') {
                ended_ = true;
                return false;
            }
            if (scanner_.peek() != ',') expected("',' or ')'");
            scanner_.advance();
            skip();
        }
        word = element();
        ++count_;
        return true;
    }

  private:
    static constexpr unsigned kComments = kDashComments | kBlockComments;

    void skip() { scanner_.skipSpace(kComments); }

    std::uint64_t element() {
        std::size_t line = scanner_.line();
        std::string prefix(scanner_.take(kName));
        if (scanner_.truncated()) tooLong(prefix, line);
        skip();
        const bool named = scanner_.peek() == '=' && scanner_.peek(1) == '>';
        if (count_ == 0) named_ = named;
        if (named != named_) fail("the words must be all positional or all named", line);
        if (named) {  // "I =>"
            const auto index = ParseUnsigned(prefix, 10);
            if (!index || *index != count_) {
                fail(quoted(prefix) + " is not the next index, " + std::to_string(count_), line);
            }
            scanner_.advance();
            scanner_.advance();
            skip();
            line = scanner_.line();
            prefix = scanner_.take(kName);
            if (scanner_.truncated()) tooLong(prefix, line);
        }
        if (scanner_.peek() != '"') expected("a bit-string literal");
        scanner_.advance();
        const std::string_view digits = scanner_.take(kStringBytes);
        const std::string text = prefix + '"' + std::string(digits) + '"';
        if (scanner_.truncated()) notAWord(text, line);
        if (scanner_.peek() != '"') expected("'\"'");
        scanner_.advance();
        return literal(prefix, digits, text, line);
    }

    // The word of a literal: its size and base `prefix`, its `digits`.
    std::uint64_t literal(std::string_view prefix, std::string_view digits, const std::string& text,
                          std::size_t line) {
        std::size_t at = 0;
        while (at < prefix.size() &&
               ((prefix[at] >= '0' && prefix[at] <= '9') || prefix[at] == '_')) {
            ++at;
        }
        const std::string_view sizeText = prefix.substr(0, at);
        std::string base = Lower(prefix.substr(at));
        const bool isSigned = base.size() == 2 && base[0] == 's';
        if (base.size() == 2 && (base[0] == 'u' || base[0] == 's')) base.erase(0, 1);
        const int radix = base == "b"   ? 2
                          : base == "o" ? 8
                          : base == "x" ? 16
                          : base == "d" ? 10
                                        : 0;
        if (radix == 0 && !(prefix.empty() && BitsOf(digits, 2, false))) notAWord(text, line);
        if (radix == 10 && isSigned) notAWord(text, line);
        if (radix != 0 && !BitsOf(digits, radix, true)) notAWord(text, line);
        if (!sizeText.empty()) {
            const std::optional<std::uint64_t> size = Plain(sizeText);
            if (!size || sizeText.front() == '_') notAWord(text, line);
            if (*size == 0) fail("the size of " + quoted(text) + " is 0", line);
            if (*size > bits_.size() && *size > static_cast<std::uint64_t>(word().bits)) {
                notAWord(text, line);
            }
            if (!Resize(static_cast<std::size_t>(*size), isSigned)) {
                fail(quoted(text) + " does not fit in " + std::to_string(*size) + " bits", line);
            }
        }
        if (bits_.size() != static_cast<std::size_t>(word().bits)) notAWord(text, line);
        std::uint64_t word = 0;
        for (const char bit : bits_) word = (word << 1) | static_cast<std::uint64_t>(bit == '1');
        return word;
    }

    // Sets bits_ to the bits of `digits` in `radix` (2, 8, 16: each digit's
    // bits; 10: the fewest bits of the number); `underscores` between digits
    // allowed, one at a time. False for any other text.
    bool BitsOf(std::string_view digits, int radix, bool underscores) {
        bits_.clear();
        if (radix == 10) {
            const std::optional<std::uint64_t> n = Plain(digits);
            if (!n || !WellSpaced(digits)) return false;
            for (int b = 63; b >= 0; --b) {
                if (!bits_.empty() || ((*n >> b) & 1) != 0 || b == 0)
                    bits_ += ((*n >> b) & 1) ? '1' : '0';
            }
            return true;
        }
        if (underscores ? !WellSpaced(digits) : digits.find('_') != std::string_view::npos) {
            return false;
        }
        const int width = radix == 16 ? 4 : radix == 8 ? 3 : 1;
        for (const char c : digits) {
            if (c == '_') continue;
            const int digit = DigitOf(c);
            if (digit >= radix) return false;
            for (int b = width - 1; b >= 0; --b) bits_ += ((digit >> b) & 1) != 0 ? '1' : '0';
        }
        return true;
    }

    // Makes bits_ `size` bits long as a size before the base does: padded
    // with zeros (with copies of the first bit when signed), or cut where
    // the bits cut are all such. False when cutting would change the value.
    bool Resize(std::size_t size, bool isSigned) {
        const char pad = isSigned && !bits_.empty() ? bits_.front() : '0';
        if (size >= bits_.size()) {
            bits_.insert(0, size - bits_.size(), pad);
            return true;
        }
        const std::size_t cut = bits_.size() - size;
        const char kept = isSigned ? bits_[cut] : '0';
        for (std::size_t i = 0; i < cut; ++i) {
            if (bits_[i] != kept) return false;
        }
        bits_.erase(0, cut);
        return true;
    }

    // "_" only between digits, one at a time.
    static bool WellSpaced(std::string_view digits) {
        if (digits.empty() || digits.front() == '_' || digits.back() == '_') return digits.empty();
        return digits.find("__") == std::string_view::npos;
    }

    static std::optional<std::uint64_t> Plain(std::string_view digits) {
        std::string plain;
        for (const char c : digits) {
            if (c != '_') plain += c;
        }
        return ParseUnsigned(plain, 10);
    }

    bool started_ = false;
    bool ended_ = false;
    bool named_ = false;
    std::uint64_t count_ = 0;
    std::string bits_;  // the literal's bits, the first the highest
};

}  // namespace

std::unique_ptr<WordReader> MakeVhdlArrayReader(ByteSource& source,
                                                const WordReadOptions& options) {
    return std::make_unique<VhdlArrayReader>(source, options);
}

}  // namespace veltral::detail
