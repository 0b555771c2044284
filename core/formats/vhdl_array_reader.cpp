// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kName("_", true);
constexpr ByteSet kStringBytes("_", true);

// vhdl: the aggregate after the first ":=": bit-string literals x"...",
// b"...", o"..." and plain binary strings "...", optionally sized (16x"..."),
// "_" between digits allowed, each optionally after "I =>" with I the
// word's index; separated by commas. A package without ":=" holds no words.
class VhdlArrayReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            if (!skipPast(":=", kDashComments)) return false;
            skip();
            if (scanner_.peek() != '(') expected("'('");
            scanner_.advance();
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
    void skip() { scanner_.skipSpace(kDashComments); }

    std::uint64_t element() {
        std::size_t line = scanner_.line();
        std::string prefix(scanner_.take(kName));
        skip();
        if (scanner_.peek() == '=' && scanner_.peek(1) == '>') {  // "I =>"
            const auto index = ParseUnsigned(prefix, 10);
            if (!index || *index != count_) {
                fail(quoted(prefix) + " is not the next index, " + std::to_string(count_), line);
            }
            scanner_.advance();
            scanner_.advance();
            skip();
            line = scanner_.line();
            prefix = scanner_.take(kName);
        }
        if (scanner_.peek() != '"') expected("a bit-string literal");
        scanner_.advance();
        const std::string digits(scanner_.take(kStringBytes));
        const std::string text = prefix + '"' + digits + '"';
        if (scanner_.peek() != '"') expected("'\"'");
        scanner_.advance();
        // The base letter after an optional size.
        std::size_t at = 0;
        while (at < prefix.size() && prefix[at] >= '0' && prefix[at] <= '9') ++at;
        const std::string base = Lower(prefix.substr(at));
        const int radix = base.empty() || base == "b" ? 2 : base == "x" ? 16 : base == "o" ? 8 : 0;
        std::string plain;
        for (const char c : digits) {
            if (c != '_') plain += c;
        }
        const auto n = radix == 0 ? std::nullopt : ParseUnsigned(plain, radix);
        if (!n || (*n & ~word().wordMask()) != 0) notAWord(text, line);
        return *n;
    }

    bool started_ = false;
    bool ended_ = false;
    std::uint64_t count_ = 0;
};

}  // namespace

std::unique_ptr<WordReader> MakeVhdlArrayReader(int fd, const std::string& name,
                                                const WordReadOptions& options) {
    return std::make_unique<VhdlArrayReader>(fd, name, options);
}

}  // namespace veltral::detail
