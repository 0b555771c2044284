// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/word_line_parser.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "formats/text_scanner.h"
#include "formats/wide_text.h"
#include "formats/word_file_messages.h"
#include "formats/word_list_lines.h"

namespace veltral {
namespace {

using detail::ControlByteMessage;
using detail::NotALevelMessage;
using detail::NotAWordMessage;
using detail::QuotedToken;
using detail::TakeHexDigits;
using detail::UnclosedCommentMessage;

constexpr std::size_t kMaxToken = TextScanner::kMaxToken;

// A token of hex, memh, bin and memb ends at white space or a "/" (which may
// start a comment).
constexpr const ByteSet& kToken = kTokenBeforeSlash;

bool IsSpace(char c) noexcept { return !kNonSpace.has[static_cast<unsigned char>(c)]; }

// `token` without a "0x" / "0b" (`letter` 'x' or 'b', either case) in front.
std::string_view WithoutPrefix(std::string_view token, char letter) {
    if (token.size() > 2 && token[0] == '0' && (token[1] | 0x20) == letter) token.remove_prefix(2);
    return token;
}
// The bytes of a table's value: text, not white space.
constexpr ByteSet TableValueBytes() {
    ByteSet set = kNonSpace;
    for (int c = 0; c < 256; ++c) set.has[c] = set.has[c] && !IsControlByte(c);
    return set;
}
constexpr ByteSet kTableValue = TableValueBytes();

// The white space that a table's line may hold between its fields.
bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

WordLineParser::WordLineParser(MemoryFormat format, const WordFormat& word, int tableValues)
    : word_(word),
      radix_(format == MemoryFormat::Hex || format == MemoryFormat::Memh ? Radix::Hex : Radix::Bin),
      levels_(format == MemoryFormat::Levels),
      table_(format == MemoryFormat::Table),
      tableValues_(tableValues),
      mask_(word.wordMask()),
      hexDigits_(word.hexDigits()),
      mode_(table_ ? Mode::LineStart : Mode::Space) {
    if (!Reads(format)) throw std::invalid_argument("not a format of words on lines");
    if (tableValues < 1 || tableValues > 2) throw std::invalid_argument("a table's values: 1 or 2");
}

bool WordLineParser::Reads(MemoryFormat format) noexcept {
    return format == MemoryFormat::Hex || format == MemoryFormat::Memh ||
           format == MemoryFormat::Bin || format == MemoryFormat::Memb ||
           format == MemoryFormat::Levels || format == MemoryFormat::Table;
}

bool WordLineParser::atRest() const noexcept {
    return mode_ == (table_ ? Mode::LineStart : Mode::Space);
}

bool WordLineParser::leavesAtRest(const char* begin, const char* end) const noexcept {
    if (begin == end) return true;
    const char last = end[-1];
    if (table_) return last == '\n';
    if (!IsSpace(last)) return false;
    const void* slash = std::memchr(begin, '/', static_cast<std::size_t>(end - begin));
    if (slash == nullptr) return true;
    // Line comments end at the line's end; only a block comment goes on.
    if (last != '\n') return false;
    for (const char* p = static_cast<const char*>(slash); p != end - 1; ++p) {
        if (p[0] == '/' && p[1] == '*') return false;
    }
    return true;
}

bool WordLineParser::wordsAreTokens(const char* begin, const char* end) const noexcept {
    return table_ || std::memchr(begin, '/', static_cast<std::size_t>(end - begin)) == nullptr;
}

void WordLineParser::fail(const std::string& message) {
    fault_.emplace(message, line_);
    mode_ = Mode::Stopped;
}

void WordLineParser::notAWord(std::string_view text) {
    fail(levels_ ? NotALevelMessage(text, word_) : NotAWordMessage(text, word_.bits));
}

const char* WordLineParser::failOnControlByte(const char* at) {
    fail(ControlByteMessage(*at));
    return at;
}

std::optional<std::uint64_t> WordLineParser::wordOf(std::string_view text, Radix radix, bool cut) {
    if (levels_) {
        const std::optional<std::uint64_t> word = cut ? std::nullopt : ParseLevel(text, word_);
        if (!word) notAWord(text);
        return word;
    }
    // hex and bin words may carry "0x" / "0b"; a table's binary field may not.
    const std::string_view digits =
        radix == Radix::Hex ? WithoutPrefix(text, 'x') : (table_ ? text : WithoutPrefix(text, 'b'));
    const std::optional<std::uint64_t> word =
        cut ? std::nullopt : ParseWordDigits(digits, word_, radix);
    if (!word) notAWord(text);
    return word;
}

void WordLineParser::startKept(const char* begin, const char* end) {
    kept_.clear();
    cut_ = false;
    keep(begin, end, [](char) { return true; });
}

template <typename Set>
const char* WordLineParser::keep(const char* p, const char* end, Set set) {
    const char* q = p;
    while (q != end && set(*q)) ++q;
    const std::size_t room = kMaxToken - std::min(kept_.size(), kMaxToken);
    const std::size_t size = static_cast<std::size_t>(q - p);
    kept_.append(p, std::min(room, size));
    cut_ = cut_ || size > room;
    return q;
}

const char* WordLineParser::read(const char* begin, const char* end, std::uint64_t* words,
                                 std::size_t room, std::size_t& count) {
    count = 0;
    return table_ ? readTable(begin, end, words, room, count)
                  : readTokens(begin, end, words, room, count);
}

const char* WordLineParser::readTokens(const char* p, const char* end, std::uint64_t* words,
                                       std::size_t room, std::size_t& count) {
    while (p != end) {
        switch (mode_) {
            case Mode::Space:
                p = readSpaceAndTokens(p, end, words, room, count);
                break;
            case Mode::Slash:
                p = readAfterSlash(p);
                break;
            case Mode::LineComment:
                p = skipLineComment(p, end);
                break;
            case Mode::BlockComment:
            case Mode::BlockStar:
                p = skipBlockComment(p, end);
                break;
            case Mode::Token:
                p = finishToken(p, end, words, count);
                break;
            case Mode::BadText:
                p = keepBadText(p, end);
                break;
            default:  // Stopped
                return p;
        }
        // A fault stops the parser, a full `words` the piece.
        if (mode_ == Mode::Stopped || count == room) return p;
    }
    return p;
}

const char* WordLineParser::readSpaceAndTokens(const char* p, const char* end, std::uint64_t* words,
                                               std::size_t room, std::size_t& count) {
    // The common case, in one loop: white space and whole tokens. The count
    // in a local, which the stores of the words cannot alias.
    std::size_t n = count;
    const auto done = [&](const char* at) {
        count = n;
        return at;
    };
    while (p != end) {
        const char c = *p;
        if (IsSpace(c)) {
            line_ += c == '\n' ? 1 : 0;
            ++p;
            continue;
        }
        if (c == '/') {
            mode_ = Mode::Slash;
            return done(p + 1);
        }
        const char* q = p;
        while (q != end && kToken.has[static_cast<unsigned char>(*q)]) ++q;
        if (q == end || *q == '/') {  // goes on past the piece, or a bad token
            startKept(p, q);
            mode_ = q == end ? Mode::Token : Mode::BadText;
            if (cut_) notAWord(kept_);  // longer than any word: no need to read on
            return done(q);
        }
        const std::string_view token(p, static_cast<std::size_t>(q - p));
        const std::optional<std::uint64_t> word = wordOf(token, radix_, token.size() > kMaxToken);
        if (!word) return done(q);
        words[n++] = *word;
        p = q;
        if (n == room) return done(p);
    }
    return done(p);
}

const char* WordLineParser::readAfterSlash(const char* p) {
    if (*p == '/' || *p == '*') {
        mode_ = *p == '/' ? Mode::LineComment : Mode::BlockComment;
        commentLines_ = 0;
        return p + 1;
    }
    // A '/' that starts no comment: a bad token.
    kept_.assign(1, '/');
    cut_ = false;
    mode_ = Mode::BadText;
    return p;
}

const char* WordLineParser::skipLineComment(const char* p, const char* end) {
    for (; p != end && *p != '\n'; ++p) {
        if (IsControlByte(static_cast<unsigned char>(*p))) return failOnControlByte(p);
    }
    if (p != end) mode_ = Mode::Space;
    return p;
}

const char* WordLineParser::skipBlockComment(const char* p, const char* end) {
    while (p != end) {
        const char c = *p;
        if (IsControlByte(static_cast<unsigned char>(c))) return failOnControlByte(p);
        ++p;
        if (mode_ == Mode::BlockStar && c == '/') {
            mode_ = Mode::Space;
            return p;
        }
        mode_ = c == '*' ? Mode::BlockStar : Mode::BlockComment;
        line_ += c == '\n' ? 1 : 0;
        commentLines_ += c == '\n' ? 1 : 0;
    }
    return p;
}

const char* WordLineParser::finishToken(const char* p, const char* end, std::uint64_t* words,
                                        std::size_t& count) {
    p = keep(p, end, [](char c) { return kToken.has[static_cast<unsigned char>(c)]; });
    if (cut_) {  // longer than any word: no need to read on
        notAWord(kept_);
        return p;
    }
    if (p == end) return end;
    if (*p == '/') {
        mode_ = Mode::BadText;
        return p;
    }
    const std::optional<std::uint64_t> word = wordOf(kept_, radix_, cut_);
    if (!word) return p;
    words[count++] = *word;
    mode_ = Mode::Space;
    return p;
}

const char* WordLineParser::keepBadText(const char* p, const char* end) {
    // The token and the bytes after it up to white space, or as many as a
    // message may show.
    p = keep(p, end, [](char c) { return !IsSpace(c); });
    if (p != end || cut_) notAWord(kept_);
    return p;
}

const char* WordLineParser::plainTableLine(const char* p, const char* end,
                                           std::uint64_t& word) const noexcept {
    // Each field eight bytes at a time while eight are left, the rest (and
    // every byte in a build without wide reads) one at a time.
    constexpr bool kWide = wide_text::kEnabled;
    const auto takeBlanks = [&] {
        const char* const first = p;
        if constexpr (kWide) {
            while (end - p >= 8) {
                const int blanks = wide_text::Blanks(LoadChars(p));
                p += blanks;
                if (blanks < 8) break;
            }
        }
        while (p != end && IsBlank(*p)) ++p;
        return p != first && p != end;
    };
    for (int i = 0; i < tableValues_; ++i) {
        const char* const first = p;
        if constexpr (kWide) {
            while (end - p >= 8 && p - first <= 256) {
                const int text = wide_text::TextBytes(LoadChars(p));
                p += text;
                if (text < 8) break;
            }
        }
        while (p != end && kTableValue.has[static_cast<unsigned char>(*p)] && p - first <= 256) ++p;
        if (p == first || p - first > 256 || !takeBlanks() || *p == '\n') return nullptr;
    }
    if (end - p < 3 || p[0] != '0' || (p[1] | 0x20) != 'x') return nullptr;
    p += 2;
    std::uint64_t hex = 0;
    const char* const hexFirst = p;
    if constexpr (kWide) {
        while (end - p >= 8 && p - hexFirst <= 8) {
            const std::uint64_t eight = LoadChars(p);
            const int digits = wide_text::HexDigits(eight);
            if (digits == 0) break;
            hex = (hex << (4 * digits)) | wide_text::HexValue(eight, digits);
            p += digits;
            if (digits < 8) break;
        }
    }
    // The digits the eight-byte loads left, up to 16 in all.
    const char* const restFirst = p;
    std::uint64_t rest = 0;
    if (TakeHexDigits(p, end, 16 - static_cast<std::size_t>(p - hexFirst), rest)) {
        // All 16 digits here only when the loads took none.
        hex = restFirst == hexFirst ? rest : (hex << (4 * (p - restFirst))) | rest;
    }
    if (p == hexFirst || !takeBlanks() || *p == '\n') return nullptr;
    std::uint64_t bin = 0;
    const char* const binFirst = p;
    if constexpr (kWide) {
        while (end - p >= 8 && p - binFirst <= 56) {
            const std::uint64_t eight = LoadChars(p);
            const int digits = wide_text::BinaryDigits(eight);
            bin = (bin << digits) | (wide_text::BinaryValue(eight) >> (8 - digits));
            p += digits;
            if (digits < 8) break;
        }
    }
    for (; p != end && (*p == '0' || *p == '1') && p - binFirst < 64; ++p) {
        bin = (bin << 1) | static_cast<std::uint64_t>(*p - '0');
    }
    if (p == binFirst) return nullptr;
    while (p != end && IsBlank(*p)) ++p;
    if (p == end || *p != '\n' || bin != hex || (hex & ~mask_) != 0) return nullptr;
    word = hex;
    return p;
}

const char* WordLineParser::writerTableLine(const char* p, const char* lineFeed, const char* end,
                                            std::uint64_t& word) const noexcept {
    using namespace wide_text;
    const int hexDigits = hexDigits_;
    const int bits = word_.bits;
    const bool cr = lineFeed[-1] == '\r';
    const std::ptrdiff_t tail = 4 + 2 + hexDigits + 4 + bits + (cr ? 1 : 0);
    // The fields' places from p; every load below reads eight bytes from
    // its place, all before `end`.
    const std::ptrdiff_t valueBytes = (lineFeed - p) - tail;
    const std::ptrdiff_t hexAt = valueBytes + 6;
    const std::ptrdiff_t binAt = hexAt + hexDigits + 4;
    const std::ptrdiff_t loaded =
        std::max({std::ptrdiff_t{16}, hexAt + 16, binAt + 8 * ((bits + 7) / 8)});
    if (valueBytes < 1 || valueBytes > 16 || end - p < loaded) return nullptr;
    const char* const gap = p + valueBytes;  // the four spaces after the value
    const char* const hex = p + hexAt;
    const char* const bin = p + binAt;
    // The value: bytes of text up to the gap, in one or two words, no
    // branch on its length; then "    0x" and the four spaces after the hex
    // digits.
    bool plain = ((NonTextLanes(LoadChars(p)) & FirstLanes(valueBytes)) |
                  (NonTextLanes(LoadChars(p + 8)) & FirstLanes(valueBytes - 8))) == 0;
    plain &= (LoadChars(gap) & 0xFFFF'FFFF'FFFFu) == 0x7830'2020'2020u;
    plain &= (LoadChars(bin - 4) & 0xFFFF'FFFFu) == 0x2020'2020u;
    // The binary digits read, the hex digits compared with those the writer
    // writes for their word.
    std::uint64_t value = 0;
    for (int at = 0; at < bits; at += 8) {
        const std::uint64_t eight = LoadChars(bin + at);
        const int digits = std::min(8, bits - at);
        plain &= AllBinaryDigits(eight, digits);
        value = (value << digits) | (BinaryValue(eight) >> (8 - digits));
    }
    if (hexDigits <= 8) {
        const std::uint64_t written = EightHexDigitChars(value) >> (8 * (8 - hexDigits));
        plain &= ((LoadChars(hex) ^ written) & FirstLanes(hexDigits)) == 0;
    } else {
        const std::uint64_t high = EightHexDigitChars(value >> 32) >> (8 * (16 - hexDigits));
        plain &= ((LoadChars(hex) ^ high) & FirstLanes(hexDigits - 8)) == 0;
        plain &= LoadChars(hex + (hexDigits - 8)) == EightHexDigitChars(value);
    }
    if (!plain || (value & ~mask_) != 0) return nullptr;
    word = value;
    return lineFeed;
}

const char* WordLineParser::readTable(const char* p, const char* end, std::uint64_t* words,
                                      std::size_t room, std::size_t& count) {
    const auto notSpace = [](char c) { return !IsSpace(c); };
    while (p != end) {
        switch (mode_) {
            case Mode::LineStart:
                for (;;) {
                    while (p != end && IsSpace(*p)) {
                        line_ += *p == '\n' ? 1 : 0;
                        ++p;
                    }
                    if (p == end) break;
                    // The writer's lines at once, with their line feeds. The
                    // line feed found first, apart from the fields: the next
                    // line's start does not wait for this line's reading.
                    std::uint64_t word = 0;
                    const void* const lineFeed =
                        std::memchr(p, '\n', static_cast<std::size_t>(end - p));
                    const char* lineEnd = nullptr;
                    if (lineFeed != nullptr) {
                        const char* const at = static_cast<const char*>(lineFeed);
                        if constexpr (wide_text::kEnabled) {
                            if (tableValues_ == 1) lineEnd = writerTableLine(p, at, end, word);
                        }
                        if (lineEnd == nullptr) lineEnd = plainTableLine(p, at + 1, word);
                    }
                    if (lineEnd == nullptr) {
                        kept_.clear();
                        cut_ = false;
                        valuesLeft_ = tableValues_;
                        mode_ = Mode::Value;
                        break;
                    }
                    words[count++] = word;
                    p = lineEnd + 1;
                    ++line_;
                    if (count == room) return p;
                }
                break;
            case Mode::Value:
                // Not read, but no longer than a token and of text.
                p = keep(p, end, notSpace);
                // A control byte among the bytes kept, wherever the pieces
                // are cut; then a value longer than they are.
                for (const char c : kept_) {
                    if (IsControlByte(static_cast<unsigned char>(c))) {
                        fail(ControlByteMessage(c));
                        return p;
                    }
                }
                if (cut_) {
                    fail(QuotedToken(kept_) + " is not a value");
                    return p;
                }
                if (p != end) mode_ = --valuesLeft_ > 0 ? Mode::BeforeValue : Mode::BeforeHex;
                break;
            case Mode::BeforeValue:
                while (p != end && IsBlank(*p)) ++p;
                if (p == end) break;
                if (*p == '\n') {
                    fail("expected the hex word on the line");
                    return p;
                }
                kept_.clear();
                cut_ = false;
                mode_ = Mode::Value;
                break;
            case Mode::BeforeHex:
            case Mode::BeforeBin:
                while (p != end && IsBlank(*p)) ++p;
                if (p == end) break;
                if (*p == '\n') {
                    fail(mode_ == Mode::BeforeHex ? "expected the hex word on the line"
                                                  : "expected the binary word on the line");
                    return p;
                }
                kept_.clear();
                cut_ = false;
                mode_ = mode_ == Mode::BeforeHex ? Mode::Hex : Mode::Bin;
                break;
            case Mode::Hex: {
                p = keep(p, end, notSpace);
                if (p == end && !cut_) break;
                hex_ = kept_;
                const std::optional<std::uint64_t> word = wordOf(hex_, Radix::Hex, cut_);
                if (!word) return p;
                hexWord_ = *word;
                mode_ = Mode::BeforeBin;
                break;
            }
            case Mode::Bin: {
                p = keep(p, end, notSpace);
                if (p == end && !cut_) break;
                const std::optional<std::uint64_t> word = wordOf(kept_, Radix::Bin, cut_);
                if (!word) return p;
                if (*word != hexWord_) {
                    fail(QuotedToken(kept_) + " is not the word " + QuotedToken(hex_));
                    return p;
                }
                mode_ = Mode::AfterBin;
                break;
            }
            case Mode::AfterBin:
                while (p != end && IsBlank(*p)) ++p;
                if (p == end) break;
                if (*p == '\n') {
                    words[count++] = hexWord_;
                    mode_ = Mode::LineStart;
                    if (count == room) return p;
                    break;
                }
                kept_.clear();
                cut_ = false;
                mode_ = Mode::EndText;
                break;
            case Mode::EndText:
                p = keep(p, end, notSpace);
                if (p != end || cut_) {
                    fail("expected the end of the line, not " + QuotedToken(kept_));
                    return p;
                }
                break;
            default:  // Stopped
                return p;
        }
    }
    return p;
}

std::size_t WordLineParser::finish(std::uint64_t* words) {
    switch (mode_) {
        case Mode::Slash:
            notAWord("/");
            return 0;
        case Mode::BlockComment:
        case Mode::BlockStar:
            // On the line where it began, which may lie before the last
            // restartLines(): line() - commentLines_ then wraps below 1, and
            // the sum with the lines before still gives it.
            fault_.emplace(UnclosedCommentMessage("/*"), line_ - commentLines_);
            mode_ = Mode::Stopped;
            return 0;
        case Mode::Token: {
            const std::optional<std::uint64_t> word = wordOf(kept_, radix_, cut_);
            if (!word) return 0;
            words[0] = *word;
            mode_ = Mode::Space;
            return 1;
        }
        case Mode::BadText:
            notAWord(kept_);
            return 0;
        case Mode::Value:
        case Mode::BeforeValue:
        case Mode::BeforeHex:
            fail("expected the hex word on the line");
            return 0;
        case Mode::Hex:
        case Mode::Bin: {
            // The field ends with the text: read it as white space would end it.
            std::size_t count = 0;
            const char space = ' ';
            readTable(&space, &space + 1, words, 1, count);
            if (mode_ == Mode::BeforeBin) fail("expected the binary word on the line");
            if (mode_ != Mode::AfterBin) return 0;
            words[0] = hexWord_;
            mode_ = Mode::LineStart;
            return 1;
        }
        case Mode::BeforeBin:
            fail("expected the binary word on the line");
            return 0;
        case Mode::AfterBin:
            words[0] = hexWord_;
            mode_ = Mode::LineStart;
            return 1;
        case Mode::EndText:
            fail("expected the end of the line, not " + QuotedToken(kept_));
            return 0;
        default:
            return 0;
    }
}

}  // namespace veltral
