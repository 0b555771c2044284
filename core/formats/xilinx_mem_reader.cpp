// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/scanned_word_reader.h"
#include "formats/word_list_lines.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

// The lines the writer writes after its address line: a word's hex digits
// (at most 16, no "0x") of the word's bits, and the line's end. The word
// just before a chunk is followed by its line's end.
class XilinxMemListLines : public WordListLines {
  public:
    explicit XilinxMemListLines(std::uint64_t wordMask) : wordMask_(wordMask) {}

    void read(const char* begin, const char* end, bool afterWord, std::vector<std::uint64_t>& words,
              ListPiece& piece) const override {
        piece = ListPiece{};
        piece.stop = begin;
        const char* p = begin;
        if (afterWord) {
            if (!TakeLineEnd(p, end)) return;
            piece.lines = 1;
            piece.stop = p;
        }
        for (;;) {
            const char* q = p;
            std::uint64_t word = 0;
            if (!TakeHexDigits(q, end, 16, word) || (word & ~wordMask_) != 0) return;
            const char* const wordEnd = q;
            if (!TakeLineEnd(q, end)) return;
            words.push_back(word);
            piece.lastWordEnd = wordEnd;
            piece.lastWordLines = piece.lines;
            ++piece.lines;
            p = piece.stop = q;
        }
    }

  private:
    std::uint64_t wordMask_;
};

// xilinx-mem: words of hex digits without "0x" (which updatemem refuses),
// separated by white space, and "@ADDR" address specifiers in hex; "//" and
// "/* */" comments. The words follow each other from address 0: every
// address must be that of the word after it, and have one.
class XilinxMemReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    // After a word, every word is one of a line of its own.
    std::unique_ptr<WordListLines> listLines() const override {
        if (count_ == 0 || !address_.empty()) return nullptr;
        return std::make_unique<XilinxMemListLines>(word().wordMask());
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        auto reader = std::make_unique<XilinxMemReader>(source, options_, at);
        reader->count_ = words;
        return reader;
    }

    bool next(std::uint64_t& word) override {
        for (;;) {
            scanner_.skipSpace(kSlashComments);
            if (scanner_.atEnd()) {
                if (!address_.empty()) fail(quoted(address_) + " has no word after it", line_);
                return false;
            }
            const std::size_t line = scanner_.line();
            if (IsControlByte(scanner_.peek())) scanner_.failOnControlByte();
            const std::string_view token = scanner_.take(kTokenBeforeSlash);
            if (scanner_.truncated()) tooLong(token, line);
            if (token.empty()) notAWord(scanner_.take(kNonSpace), line);  // a lone "/"
            if (token.front() == '@') {
                if (!address_.empty()) fail(quoted(address_) + " has no word after it", line_);
                const auto address = ParseUnsigned(token.substr(1), 16);
                if (!address) fail(quoted(token) + " is not an address", line);
                if (*address != count_) {
                    fail(quoted(token) + " is not the next word's address, @" + HexText(count_),
                         line);
                }
                address_ = token;
                line_ = line;
                continue;
            }
            word = wordOf(token, Radix::Hex, line);
            address_.clear();
            ++count_;
            return true;
        }
    }

  private:
    static std::string HexText(std::uint64_t n) {
        std::string text;
        AppendHexDigits(text, n, n > 0xFFFF ? 8 : 4);
        return text;
    }

    std::uint64_t count_ = 0;  // the words read
    std::string address_;      // the address not yet followed by a word
    std::size_t line_ = 0;     // its line
};

}  // namespace

std::unique_ptr<WordReader> MakeXilinxMemReader(ByteSource& source,
                                                const WordReadOptions& options) {
    return std::make_unique<XilinxMemReader>(source, options);
}

}  // namespace veltral::detail
