// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kLiteral("_'", true);

// sv: the literals of the first "'{ ... }", separated by commas: based
// literals with an optional size and signedness (16'h8001, 'b101, 8'sd5)
// and plain decimals, "_" between digits allowed; each is the word's bits.
// A package without "'{" holds no words.
class SvArrayReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            if (!skipPast("'{", kSlashComments)) return false;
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
        const std::size_t line = scanner_.line();
        const std::string_view text = scanner_.take(kLiteral);
        if (text.empty()) expected("a literal");
        word = literal(text, line);
        ++count_;
        return true;
    }

  private:
    void skip() { scanner_.skipSpace(kSlashComments); }

    std::uint64_t literal(std::string_view text, std::size_t line) const {
        int base = 10;
        std::string_view digits = text;
        const std::size_t quote = text.find('\'');
        if (quote != std::string_view::npos) {
            const std::string_view size = text.substr(0, quote);
            if (!size.empty() && !ParseUnsigned(size, 10)) notAWord(text, line);
            std::string_view rest = text.substr(quote + 1);
            if (!rest.empty() && (rest[0] | 0x20) == 's') rest.remove_prefix(1);
            const char letter = rest.empty() ? '?' : static_cast<char>(rest[0] | 0x20);
            base = letter == 'h' ? 16 : letter == 'b' ? 2 : letter == 'o' ? 8 : letter == 'd' ? 10 : 0;
            if (base == 0) notAWord(text, line);
            digits = rest.substr(1);
        }
        std::string plain;
        for (const char c : digits) {
            if (c != '_') plain += c;
        }
        const auto n = ParseUnsigned(plain, base);
        if (!n || scanner_.truncated() || (*n & ~word().wordMask()) != 0) notAWord(text, line);
        return *n;
    }

    bool started_ = false;
    bool ended_ = false;
    std::uint64_t count_ = 0;
};

}  // namespace

std::unique_ptr<WordReader> MakeSvArrayReader(int fd, const std::string& name,
                                              const WordReadOptions& options) {
    return std::make_unique<SvArrayReader>(fd, name, options);
}

}  // namespace veltral::detail
