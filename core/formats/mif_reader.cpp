// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <optional>
#include <string_view>

#include "formats/scanned_word_reader.h"
#include "formats/word_list_lines.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kNumber("_+-", true);

// The bases of MIF's radix names; 0 for any other name.
int MifBase(const std::string& name) {
    if (name == "hex") return 16;
    if (name == "bin") return 2;
    if (name == "oct") return 8;
    if (name == "dec" || name == "uns") return 10;
    return 0;
}

// The word of an entry's `text` in DATA_RADIX `base`: for DEC a level
// (signed for sm and tc) as ParseWordDigits reads it, for the others a
// number of the word's bits; none for any other text.
std::optional<std::uint64_t> MifWordOf(std::string_view text, int base, bool signedDecimal,
                                       const WordFormat& format) noexcept {
    if (base == 10 && signedDecimal) return ParseWordDigits(text, format, Radix::Dec);
    const auto n = ParseUnsigned(text, base);
    if (!n || (*n & ~format.wordMask()) != 0) return std::nullopt;
    return n;
}

// The entries the writer writes, "ADDR : WORD;" a line each, ADDR in hex,
// their addresses one after another and below `depth`, their words in
// DATA_RADIX `base` (hex digits, or at most 65 digits and signs for the
// other radixes) of the word's bits. The word just before a chunk is
// followed by ";" and its line's end.
class MifListLines : public WordListLines {
  public:
    MifListLines(const WordFormat& format, std::uint64_t depth, int base, bool signedDecimal)
        : format_(format),
          wordMask_(format.wordMask()),
          depth_(depth),
          base_(base),
          signedDecimal_(signedDecimal) {}

    void read(const char* begin, const char* end, bool afterWord, std::vector<std::uint64_t>& words,
              ListPiece& piece) const override {
        piece = ListPiece{};
        piece.stop = begin;
        const std::size_t before = words.size();
        const char* p = begin;
        if (afterWord) {
            if (!TakeText(p, end, ";") || !TakeLineEnd(p, end)) return;
            piece.lines = 1;
            piece.stop = p;
        }
        for (;;) {
            const char* q = p;
            std::uint64_t address = 0;
            std::uint64_t word = 0;
            if (!TakeHexDigits(q, end, 15, address) || !TakeText(q, end, " : ") ||
                !takeWord(q, end, word)) {
                return;
            }
            const char* const wordEnd = q;
            if (!TakeText(q, end, ";") || !TakeLineEnd(q, end) || address >= depth_) return;
            const std::uint64_t place = address - (words.size() - before);
            if (!piece.firstPlace) piece.firstPlace = place;
            if (place != *piece.firstPlace) return;
            words.push_back(word);
            piece.lastWordEnd = wordEnd;
            piece.lastWordLines = piece.lines;
            ++piece.lines;
            p = piece.stop = q;
        }
    }

  private:
    bool takeWord(const char*& p, const char* end, std::uint64_t& word) const noexcept {
        if (base_ == 16) return TakeHexDigits(p, end, 16, word) && (word & ~wordMask_) == 0;
        constexpr std::size_t kMost = kWordDigitsMaxLength + 1;  // a sign and 64 digits
        const char* q = p;
        while (q != end && static_cast<std::size_t>(q - p) <= kMost &&
               ((*q >= '0' && *q <= '9') || *q == '-' || *q == '+')) {
            ++q;
        }
        if (q == p || static_cast<std::size_t>(q - p) > kMost) return false;
        const auto n = MifWordOf(std::string_view(p, static_cast<std::size_t>(q - p)), base_,
                                 signedDecimal_, format_);
        if (!n) return false;
        word = *n;
        p = q;
        return true;
    }

    WordFormat format_;
    std::uint64_t wordMask_;
    std::uint64_t depth_;
    int base_;
    bool signedDecimal_;
};

// mif: "NAME = VALUE;" settings, then "CONTENT BEGIN", "ADDR : WORD ...;"
// and "[A..B] : WORD;" entries in address order from 0, "END;". Keywords in
// any case; "--" and "% %" comments.
class MifReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    // Inside an entry of one word, its address in hex.
    std::unique_ptr<WordListLines> listLines() const override {
        if (!inEntry_ || repeat_ != 0 || addressBase_ != 16) return nullptr;
        return std::make_unique<MifListLines>(word(), depth_, dataBase_, signedDecimal_);
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        auto reader = std::make_unique<MifReader>(source, options_, at);
        reader->started_ = reader->inContent_ = reader->inEntry_ = true;
        reader->depth_ = depth_;
        reader->address_ = words;
        reader->addressBase_ = addressBase_;
        reader->dataBase_ = dataBase_;
        reader->signedDecimal_ = signedDecimal_;
        return reader;
    }

    bool next(std::uint64_t& word) override {
        if (!started_) start();
        for (;;) {
            if (repeat_ > 0) {
                --repeat_;
                word = repeated_;
                ++address_;
                return true;
            }
            if (inEntry_) {
                skip();
                if (scanner_.atEnd()) endsEarly();
                if (scanner_.peek() == ';') {
                    scanner_.advance();
                    inEntry_ = false;
                    continue;
                }
                word = data();
                ++address_;
                return true;
            }
            if (ended_) return false;
            entry();
        }
    }

  private:
    void skip() { scanner_.skipSpace(kDashComments | kPercentComments); }

    [[noreturn]] void endsEarly() const { fail("the file ends before END;", scanner_.line()); }

    std::string_view token() {
        skip();
        return scanner_.take(kNumber);
    }

    void punctuation(char c) {
        skip();
        if (inContent_ && scanner_.atEnd()) endsEarly();
        if (scanner_.peek() != c) expected(std::string("'") + c + "'");
        scanner_.advance();
    }

    std::uint64_t number(int base, std::string_view what) {
        skip();
        const std::size_t line = scanner_.line();
        if (inContent_ && scanner_.atEnd()) endsEarly();
        const std::string_view text = scanner_.take(kNumber);
        if (scanner_.truncated()) tooLong(text, line);
        if (text.empty()) expected(what);
        const auto n = ParseUnsigned(text, base);
        if (!n) fail(quoted(text) + " is not " + std::string(what), line);
        return *n;
    }

    void start() {
        started_ = true;
        bool haveDepth = false;
        for (;;) {
            skip();
            const std::size_t line = scanner_.line();
            const std::string name = Lower(scanner_.take(kNumber));
            if (name == "content") break;
            if (name.empty()) expected("a setting or CONTENT");
            punctuation('=');
            if (name == "width") {
                const std::uint64_t width = number(10, "a width");
                if (width != static_cast<std::uint64_t>(word().bits)) {
                    fail("WIDTH = " + std::to_string(width) + " is not " +
                             std::to_string(word().bits) + " bits",
                         line);
                }
            } else if (name == "depth") {
                depth_ = number(10, "a depth");
                haveDepth = true;
            } else if (name == "address_radix" || name == "data_radix") {
                skip();
                const std::size_t at = scanner_.line();
                const std::string radix = Lower(scanner_.take(kNumber));
                const int base = MifBase(radix);
                if (base == 0) fail(quoted(radix) + " is not HEX, BIN, OCT, DEC or UNS", at);
                if (name == "address_radix") {
                    addressBase_ = base;
                } else {
                    dataBase_ = base;
                    signedDecimal_ = radix == "dec";
                }
            } else {
                fail(quoted(name) + " is not WIDTH, DEPTH, ADDRESS_RADIX or DATA_RADIX", line);
            }
            punctuation(';');
        }
        if (!haveDepth) fail("DEPTH is missing", scanner_.line());
        if (Lower(token()) != "begin") expected("BEGIN");
        inContent_ = true;
    }

    // The next entry's address and first word, or the END.
    void entry() {
        skip();
        if (scanner_.atEnd()) endsEarly();
        const std::size_t line = scanner_.line();
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        if (scanner_.peek() == '[') {
            scanner_.advance();
            first = number(addressBase_, "an address");
            punctuation('.');
            punctuation('.');
            last = number(addressBase_, "an address");
            punctuation(']');
        } else {
            const std::string_view text = token();
            if (scanner_.truncated()) tooLong(text, line);
            if (Lower(text) == "end") {
                punctuation(';');
                skip();
                if (!scanner_.atEnd()) expected("the end of the file");
                if (address_ != depth_) {
                    fail("DEPTH = " + std::to_string(depth_) + " but " +
                             std::to_string(address_) + " words",
                         line);
                }
                ended_ = true;
                return;
            }
            const auto n = ParseUnsigned(text, addressBase_);
            if (!n) fail(quoted(text) + " is not an address", line);
            first = last = *n;
        }
        if (first != address_ || last < first) {
            fail("address " + std::to_string(first) + " is not the next one, " +
                     std::to_string(address_),
                 line);
        }
        if (last >= depth_) fail("address " + std::to_string(last) + " is beyond DEPTH", line);
        punctuation(':');
        if (last > first) {  // a range holds one word
            repeated_ = data();
            repeat_ = last - first + 1;
            punctuation(';');
        } else {
            inEntry_ = true;
        }
    }

    std::uint64_t data() {
        skip();
        if (scanner_.atEnd()) endsEarly();
        const std::size_t line = scanner_.line();
        if (address_ >= depth_) fail("more words than DEPTH = " + std::to_string(depth_), line);
        const std::string_view text = scanner_.take(kNumber);
        if (text.empty()) expected("a word");
        const auto n = scanner_.truncated() ? std::nullopt
                                            : MifWordOf(text, dataBase_, signedDecimal_, word());
        if (!n) notAWord(text, line);
        return *n;
    }

    bool started_ = false;
    bool inContent_ = false;  // past CONTENT BEGIN
    bool ended_ = false;
    bool inEntry_ = false;
    std::uint64_t depth_ = 0;
    std::uint64_t address_ = 0;  // of the next word
    std::uint64_t repeated_ = 0;
    std::uint64_t repeat_ = 0;
    int addressBase_ = 16;
    int dataBase_ = 16;
    bool signedDecimal_ = false;
};

}  // namespace

std::unique_ptr<WordReader> MakeMifReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<MifReader>(source, options);
}

}  // namespace veltral::detail
