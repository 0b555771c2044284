// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"
#include "formats/word_list_lines.h"

namespace veltral::detail {
namespace {

// The bytes of a decimal number, as the writer writes a value.
constexpr ByteSet ValueBytes() {
    ByteSet set;
    for (const char c : std::string_view("0123456789+-.eE")) {
        set.has[static_cast<unsigned char>(c)] = true;
    }
    return set;
}
constexpr ByteSet kValueBytes = ValueBytes();

// The lines the writer writes after its header: the index in decimal (at
// most 19 digits), "," and each value (up to 256 of the bytes of a decimal
// number), "," and the word as "0x" (or "0X") and at most 16 hex digits of
// the word's bits, and the line's end. The reader has taken the line's end
// of the word before a chunk, so a chunk begins at a line's start.
class CsvListLines : public WordListLines {
  public:
    CsvListLines(std::uint64_t wordMask, int valueFields)
        : wordMask_(wordMask), valueFields_(valueFields) {}

    void read(const char* begin, const char* end, bool, std::vector<std::uint64_t>& words,
              ListPiece& piece) const override {
        piece = ListPiece{};
        const char* stop = begin;
        std::size_t lines = 0;
        std::uint64_t firstIndex = 0;
        for (;;) {
            const char* q = stop;
            std::uint64_t index = 0;
            std::uint64_t word = 0;
            if (!takeLine(q, end, index, word)) break;
            if (lines == 0) firstIndex = index;
            if (index - firstIndex != lines) break;
            words.push_back(word);
            ++lines;
            stop = q;
        }
        piece.stop = stop;
        piece.lines = lines;
        if (lines != 0) {
            piece.firstPlace = firstIndex;
            // The reader leaves a word's line with it.
            piece.lastWordEnd = stop;
            piece.lastWordLines = lines;
        }
    }

  private:
    // One line at p, moved past it when it is plain.
    bool takeLine(const char*& p, const char* end, std::uint64_t& index,
                  std::uint64_t& word) const noexcept {
        const char* q = p;
        std::uint64_t n = 0;
        while (q != end && IsDecimalDigit(*q) && q - p < 19) {
            n = n * 10 + static_cast<std::uint64_t>(*q++ - '0');
        }
        if (q == p) return false;
        for (int i = 0; i < valueFields_; ++i) {
            if (q == end || *q != ',') return false;
            const char* const value = ++q;
            while (q != end && kValueBytes.has[static_cast<unsigned char>(*q)] &&
                   q - value <= 256) {
                ++q;
            }
            if (q - value > 256) return false;
        }
        if (end - q < 3 || q[0] != ',' || q[1] != '0' || (q[2] | 0x20) != 'x') return false;
        q += 3;
        std::uint64_t digits = 0;
        if (!TakeHexDigits(q, end, 16, digits) || (digits & ~wordMask_) != 0 ||
            !TakeLineEnd(q, end)) {
            return false;
        }
        index = n;
        word = digits;
        p = q;
        return true;
    }

    static bool IsDecimalDigit(char c) noexcept { return c >= '0' && c <= '9'; }

    std::uint64_t wordMask_;
    int valueFields_;
};

// A field: the bytes up to a comma or the line's end.
constexpr ByteSet FieldBytes() {
    ByteSet set;
    for (int c = 0x20; c < 0x100; ++c) set.has[c] = c != ',' && c != 0x7F;
    set.has[static_cast<unsigned char>('\t')] = true;
    return set;
}
constexpr ByteSet kField = FieldBytes();

// csv: the header line "index,value,word" (for packed I/Q pairs, told by
// WordReadOptions::valueFields, "index,i,q,word"), then a line a word: its
// index (from 0, in order), its value (or the pair's two, not read: the
// word decides) and the word in hex with or without "0x". A field may stand in double quotes, as a
// spreadsheet writes it; blank lines are skipped, CR LF and LF both end a
// line.
class CsvReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    // After a word, just past its line.
    std::unique_ptr<WordListLines> listLines() const override {
        if (!started_ || count_ == 0) return nullptr;
        return std::make_unique<CsvListLines>(word().wordMask(), options_.valueFields);
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        auto reader = std::make_unique<CsvReader>(source, options_, at);
        reader->started_ = true;
        reader->count_ = words;
        return reader;
    }

    bool next(std::uint64_t& word) override {
        if (!started_) {
            started_ = true;
            const std::size_t line = scanner_.line();
            std::string header = field();
            while (comma()) {
                header += ',';
                header += field();
            }
            const char* expected =
                options_.valueFields == 2 ? "index,i,q,word" : "index,value,word";
            if (header != expected) {
                fail(
                    "expected the header line " + std::string(expected) + ", not " + quoted(header),
                    line);
            }
            endOfLine();
        }
        skipBlankLines();
        if (scanner_.atEnd()) return false;
        const std::size_t line = scanner_.line();
        const std::string index = field();
        const auto n = ParseUnsigned(index, 10);
        if (!n || *n != count_) {
            fail(quoted(index) + " is not the next index, " + std::to_string(count_), line);
        }
        for (int i = 0; i < options_.valueFields; ++i) {
            if (!comma()) expectedOnTheLine("',' and the value");
            field();
        }
        if (!comma()) expectedOnTheLine("',' and the word");
        const std::string text = field();
        const std::string_view digits = text.size() > 2 && text[0] == '0' && (text[1] | 0x20) == 'x'
                                            ? std::string_view(text).substr(2)
                                            : std::string_view(text);
        word = wordOf(text, digits, Radix::Hex, line);
        endOfLine();
        ++count_;
        return true;
    }

  private:
    // The next field, without the quotes around it.
    std::string field() {
        const std::size_t line = scanner_.line();
        std::string text(scanner_.take(kField));
        if (scanner_.truncated()) tooLong(text, line);
        if (IsControlByte(scanner_.peek())) scanner_.failOnControlByte();
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.pop_back();
        }
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            text = text.substr(1, text.size() - 2);
        }
        return text;
    }

    // expected(), but at a line's end "..., not the end of the line".
    [[noreturn]] void expectedOnTheLine(std::string_view what) {
        scanner_.skipBlanks();
        if (scanner_.peek() == '\n') {
            fail("expected " + std::string(what) + ", not the end of the line", scanner_.line());
        }
        expected(what);
    }

    bool comma() {
        if (scanner_.peek() != ',') return false;
        scanner_.advance();
        return true;
    }

    void endOfLine() {
        scanner_.skipBlanks();
        if (scanner_.atEnd()) return;
        if (scanner_.peek() != '\n') expected("the end of the line");
        scanner_.advance();
    }

    void skipBlankLines() {
        for (;;) {
            scanner_.skipBlanks();
            if (scanner_.peek() != '\n') return;
            scanner_.advance();
        }
    }

    bool started_ = false;
    std::uint64_t count_ = 0;  // the words read
};

}  // namespace

std::unique_ptr<WordReader> MakeCsvReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<CsvReader>(source, options);
}

}  // namespace veltral::detail
