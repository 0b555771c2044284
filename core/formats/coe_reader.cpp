// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"
#include "formats/separated_list_lines.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kName("_", true);
constexpr ByteSet kNumber("+-", true);

// coe ("memory_initialization_radix=R;", "memory_initialization_vector=")
// and coe-fir ("radix=R;", "coefdata="): the radix first, then the words
// separated by commas or white space up to ";". A line that begins with ";"
// before the radix or after the words is a comment (between them a ";"
// ends the words, wherever it stands).
class CoeReader : public ScannedWordReader {
  public:
    CoeReader(MemoryFormat format, ByteSource& source, const WordReadOptions& options)
        : ScannedWordReader(source, options),
          fir_(format == MemoryFormat::CoeFir),
          radixKey_(fir_ ? "radix" : "memory_initialization_radix"),
          listKey_(fir_ ? "coefdata" : "memory_initialization_vector") {}

    // After a word: the words the reader takes, a token of the radix each.
    std::unique_ptr<WordListLines> listLines() const override {
        if (first_ || ended_) return nullptr;
        const auto literal = [word = word(), radix = radix_, fir = fir_](
                                 const char*& p, const char* end, std::uint64_t& value) {
            const char* q = p;
            while (q != end && kNumber(static_cast<unsigned char>(*q)) &&
                   static_cast<std::size_t>(q - p) <= TextScanner::kMaxToken) {
                ++q;
            }
            if (q == p || static_cast<std::size_t>(q - p) > TextScanner::kMaxToken) return false;
            const auto parsed = ParseWordDigits(
                std::string_view(p, static_cast<std::size_t>(q - p)), word, radix, fir);
            if (!parsed) return false;
            value = *parsed;
            p = q;
            return true;
        };
        return MakeSeparatedListLines(literal);
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t) const override {
        return std::unique_ptr<WordReader>(new CoeReader(*this, source, at));
    }

    bool next(std::uint64_t& word) override {
        if (!started_) start();
        if (ended_) return false;
        skip();
        if (!first_ && scanner_.peek() == ',') {
            scanner_.advance();
            skip();
        }
        if (scanner_.peek() == ';') {
            scanner_.advance();
            skipComments();
            if (!scanner_.atEnd()) expected("the end of the file");
            ended_ = true;
            return false;
        }
        const std::size_t line = scanner_.line();
        const std::string_view token = scanner_.take(kNumber);
        if (token.empty()) expected(first_ ? "a word or ';'" : "',' or ';'");
        word = wordOf(token, radix_, line, fir_);
        first_ = false;
        return true;
    }

  private:
    // A reader of `source`, from `at`, in the state `other` is in.
    CoeReader(const CoeReader& other, ByteSource& source, const TextPoint& at)
        : ScannedWordReader(source, other.options_, at),
          fir_(other.fir_),
          radixKey_(other.radixKey_),
          listKey_(other.listKey_),
          radix_(other.radix_),
          started_(true),
          first_(false) {}

    void skip() { scanner_.skipSpace(kNoComments); }

    // White space, and the lines that begin with ";".
    void skipComments() {
        for (;;) {
            skip();
            if (scanner_.peek() != ';' || !scanner_.atLineStart()) return;
            scanner_.skipLine();
        }
    }

    void key(std::string_view name) {
        skip();
        const std::size_t line = scanner_.line();
        const std::string_view token = scanner_.take(kName);
        if (token.empty()) expected(std::string(name) + "=");
        if (Lower(token) != name) fail("expected " + std::string(name) + "=, not " + quoted(token), line);
        skip();
        if (scanner_.peek() != '=') expected("'='");
        scanner_.advance();
    }

    void start() {
        started_ = true;
        skipComments();
        key(radixKey_);
        skip();
        const std::size_t line = scanner_.line();
        const std::string_view radix = scanner_.take(kNumber);
        if (radix == "16") {
            radix_ = Radix::Hex;
        } else if (radix == "10") {
            radix_ = Radix::Dec;
        } else if (radix == "2") {
            radix_ = Radix::Bin;
        } else {
            fail(quoted(radix) + " is not a radix of 2, 10 or 16", line);
        }
        skip();
        if (scanner_.peek() != ';') expected("';'");
        scanner_.advance();
        key(listKey_);
    }

    bool fir_;
    std::string radixKey_;
    std::string listKey_;
    Radix radix_ = Radix::Hex;
    bool started_ = false;
    bool first_ = true;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<WordReader> MakeCoeReader(MemoryFormat format, ByteSource& source,
                                          const WordReadOptions& options) {
    return std::make_unique<CoeReader>(format, source, options);
}

}  // namespace veltral::detail
