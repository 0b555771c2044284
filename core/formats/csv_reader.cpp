// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"

namespace veltral::detail {
namespace {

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
