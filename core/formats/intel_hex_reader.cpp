// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <cstring>

#include "formats/scanned_word_reader.h"
#include "formats/word_list_lines.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kHex("", true);

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The records of ihex and quartus-hex as their writers write them, one a
// line: data records, each at the address after the one before, and the
// records that set the base of the offsets after. ihex: records of whole
// words, addresses counting bytes, extended linear address records (type
// 04); quartus-hex: records of one word, addresses counting words, extended
// segment address records (type 02, in units of 16). The word just before a
// chunk ends a record; its line's end follows.
class IntelHexListLines : public WordListLines {
  public:
    IntelHexListLines(int wordBytes, bool littleEndian, std::uint64_t wordMask, bool wordAddresses)
        : wordBytes_(wordBytes),
          littleEndian_(littleEndian),
          wordMask_(wordMask),
          wordAddresses_(wordAddresses) {}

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
        std::uint64_t data = 0;  // addresses of data so far: bytes, or words
        for (;;) {
            const char* q = p;
            std::uint8_t bytes[5 + 255];
            std::size_t count = 0;
            if (!TakeText(q, end, ":")) break;
            while (count < sizeof bytes && end - q >= 2 && HexValue(q[0]) >= 0 &&
                   HexValue(q[1]) >= 0) {
                bytes[count++] = static_cast<std::uint8_t>(HexValue(q[0]) * 16 + HexValue(q[1]));
                q += 2;
            }
            const char* const recordEnd = q;
            if (!TakeLineEnd(q, end) || count < 5 || bytes[0] + 5u != count) break;
            unsigned sum = 0;
            for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
            if ((sum & 0xFF) != 0) break;
            const std::uint8_t size = bytes[0];
            const std::uint64_t offset = (std::uint64_t{bytes[1]} << 8) | bytes[2];
            const auto wordBytes = static_cast<unsigned>(wordBytes_);
            if (bytes[3] == (wordAddresses_ ? 0x02 : 0x04) && size == 2) {
                piece.endCarried = ((std::uint64_t{bytes[4]} << 8) | bytes[5])
                                   << (wordAddresses_ ? 4 : 16);
            } else if (bytes[3] == 0x00 && size != 0 &&
                       (wordAddresses_ ? size == wordBytes : size % wordBytes == 0)) {
                if (!piece.endCarried) {  // on the base the piece begins with
                    if (!piece.firstOffset) piece.firstOffset = offset;
                    if (offset != *piece.firstOffset + data) break;
                } else {
                    const std::uint64_t first = *piece.endCarried + offset - data;
                    if (!piece.firstSetPlace) piece.firstSetPlace = first;
                    if (first != *piece.firstSetPlace) break;
                }
                if (!takeWords(bytes + 4, size, words)) break;
                data += wordAddresses_ ? 1 : size;
                piece.lastWordEnd = recordEnd;
                piece.lastWordLines = piece.lines;
                piece.lastWordCarried = piece.endCarried;
            } else {
                break;
            }
            ++piece.lines;
            p = piece.stop = q;
        }
    }

    bool follows(const ListPiece& piece, std::uint64_t wordsBefore,
                 std::uint64_t carried) const override {
        const std::uint64_t address =
            wordsBefore * (wordAddresses_ ? 1 : static_cast<std::uint64_t>(wordBytes_));
        return (!piece.firstOffset || carried + *piece.firstOffset == address) &&
               (!piece.firstSetPlace || *piece.firstSetPlace == address);
    }

  private:
    // The words of a data record's `size` bytes, appended; false, and none
    // appended, for one beyond the word's bits.
    bool takeWords(const std::uint8_t* data, std::size_t size,
                   std::vector<std::uint64_t>& words) const {
        const std::size_t held = words.size();
        for (std::size_t at = 0; at < size; at += static_cast<std::size_t>(wordBytes_)) {
            std::uint64_t word = 0;
            for (int i = 0; i < wordBytes_; ++i) {
                const int shift = 8 * (littleEndian_ ? i : wordBytes_ - 1 - i);
                word |= std::uint64_t{data[at + static_cast<std::size_t>(i)]} << shift;
            }
            if ((word & ~wordMask_) != 0) {
                words.resize(held);
                return false;
            }
            words.push_back(word);
        }
        return true;
    }

    int wordBytes_;
    bool littleEndian_;
    std::uint64_t wordMask_;
    bool wordAddresses_;
};

// ihex and quartus-hex: one record a line, ":" then count, address, type,
// data and checksum in hex pairs. Data records must follow each other from
// address 0 with no gap. ihex: addresses count bytes, each word takes
// ceil(N/8) bytes in the given order, across records as they come;
// quartus-hex: addresses count words, each data record holds one word of
// ceil(N/8) bytes, most significant first.
class IntelHexReader : public ScannedWordReader {
  public:
    IntelHexReader(ByteSource& source, const WordReadOptions& options, bool wordAddresses)
        : ScannedWordReader(source, options),
          wordBytes_(options.word.bytes()),
          wordAddresses_(wordAddresses) {
        if (wordAddresses) options_.byteOrder = ByteOrder::Big;
    }

    // After a record's last word.
    std::unique_ptr<WordListLines> listLines() const override {
        if (ended_ || used_ != size_ || size_ == 0) return nullptr;
        return std::make_unique<IntelHexListLines>(
            wordBytes_, options_.byteOrder == ByteOrder::Little, word().wordMask(), wordAddresses_);
    }

    TextPoint point() const noexcept override {
        TextPoint at = ScannedWordReader::point();
        at.carried = base_;
        return at;
    }

    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        auto reader = std::unique_ptr<IntelHexReader>(new IntelHexReader(*this, source, at));
        reader->base_ = at.carried;
        reader->nextAddress_ =
            words * (wordAddresses_ ? 1 : static_cast<std::uint64_t>(wordBytes_));
        return reader;
    }

    bool next(std::uint64_t& word) override {
        while (used_ == size_) {
            if (ended_) return false;
            record();
        }
        word = 0;
        for (int i = 0; i < wordBytes_; ++i) {
            while (used_ == size_) {  // the word goes on in the next data record
                if (ended_) {
                    fail("the data ends inside a word of " + std::to_string(wordBytes_) +
                             " bytes",
                         line_);
                }
                record();
            }
            const int shift =
                8 * (options_.byteOrder == ByteOrder::Little ? i : wordBytes_ - 1 - i);
            word |= std::uint64_t{data_[used_++]} << shift;
        }
        if ((word & ~this->word().wordMask()) != 0) {
            std::string digits;
            AppendHexDigits(digits, word, 2 * wordBytes_);
            notAWord("0x" + digits, line_);
        }
        return true;
    }

  private:
    // A reader of `source`, from `at`, of the words `other` reads.
    IntelHexReader(const IntelHexReader& other, ByteSource& source, const TextPoint& at)
        : ScannedWordReader(source, other.options_, at),
          wordBytes_(other.wordBytes_),
          wordAddresses_(other.wordAddresses_) {}

    // Reads records up to the next data record with bytes, or the end record.
    void record() {
        for (;;) {
            scanner_.skipSpace(kNoComments);
            line_ = scanner_.line();
            if (scanner_.atEnd()) fail("the end record ':00000001FF' is missing", line_);
            if (scanner_.peek() != ':') expected("a record beginning with ':'");
            scanner_.advance();
            const std::string text(scanner_.take(kHex));
            const std::string shown = quoted(":" + text);
            if (scanner_.peek() >= 0 && kNonSpace(scanner_.peek())) {
                fail(quoted(":" + text + std::string(scanner_.take(kNonSpace))) +
                         " is not an Intel HEX record",
                     line_);
            }
            std::uint8_t bytes[TextScanner::kMaxToken / 2];
            const std::size_t count = text.size() / 2;
            if (scanner_.truncated() || text.size() % 2 != 0 || count < 5) {
                fail(shown + " is not an Intel HEX record", line_);
            }
            unsigned sum = 0;
            for (std::size_t i = 0; i < count; ++i) {
                bytes[i] = static_cast<std::uint8_t>(HexValue(text[2 * i]) * 16 +
                                                     HexValue(text[2 * i + 1]));
                sum += bytes[i];
            }
            if (bytes[0] + 5u != count) fail(shown + " is not an Intel HEX record", line_);
            if ((sum & 0xFF) != 0) fail(shown + " has a bad checksum", line_);
            const std::uint32_t offset = (std::uint32_t{bytes[1]} << 8) | bytes[2];
            const std::uint8_t type = bytes[3];
            const std::uint8_t* data = bytes + 4;
            const std::size_t size = bytes[0];
            switch (type) {
                case 0x00: {
                    const std::uint64_t address = base_ + offset;
                    if (address != nextAddress_) {
                        fail(shown + " is at address " + Hex(address) + ", not at the next one, " +
                                 Hex(nextAddress_),
                             line_);
                    }
                    if (wordAddresses_ && size != static_cast<std::size_t>(wordBytes_)) {
                        fail(shown + " holds " + std::to_string(size) + " bytes, not one word of " +
                                 std::to_string(wordBytes_),
                             line_);
                    }
                    std::memcpy(data_, data, size);
                    size_ = size;
                    used_ = 0;
                    nextAddress_ += wordAddresses_ ? 1 : size;
                    if (size > 0) return;
                    break;
                }
                case 0x01:
                    ended_ = true;
                    size_ = used_ = 0;
                    scanner_.skipSpace(kNoComments);
                    if (!scanner_.atEnd()) expected("the end of the file after the end record");
                    return;
                case 0x02:
                case 0x04:
                    if (size != 2) fail(shown + " is not an Intel HEX record", line_);
                    base_ = type == 0x04 ? ((std::uint64_t{data[0]} << 8) | data[1]) << 16
                                         : ((std::uint64_t{data[0]} << 8) | data[1]) << 4;
                    break;
                case 0x03:
                case 0x05:
                    break;
                default:
                    fail(shown + " is not an Intel HEX record", line_);
            }
        }
    }

    static std::string Hex(std::uint64_t address) {
        std::string text = "0x";
        AppendHexDigits(text, address, address > 0xFFFF ? 8 : 4);
        return text;
    }

    int wordBytes_;
    bool wordAddresses_;
    std::uint8_t data_[256] = {};
    std::size_t size_ = 0;
    std::size_t used_ = 0;
    std::uint64_t base_ = 0;
    std::uint64_t nextAddress_ = 0;
    std::size_t line_ = 0;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<WordReader> MakeIntelHexReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<IntelHexReader>(source, options, false);
}

std::unique_ptr<WordReader> MakeQuartusHexReader(ByteSource& source,
                                                 const WordReadOptions& options) {
    return std::make_unique<IntelHexReader>(source, options, true);
}

}  // namespace veltral::detail
