// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace veltral {

// What WordListLines::read found in a piece of text.
struct ListPiece {
    const char* stop = nullptr;  // the start of the first line not taken, or the piece's end
    std::size_t lines = 0;       // line feeds before `stop`
    // Just after the last word taken (nullptr when none was) and the line
    // feeds before it.
    const char* lastWordEnd = nullptr;
    std::size_t lastWordLines = 0;
    // For the formats whose words name their place (mif's addresses): the
    // place of the piece's first word, which must be the number of words
    // before it.
    std::optional<std::uint64_t> firstPlace;
    // For the formats whose places add to a value that lines before set
    // (Intel HEX's records, offsets from a base address): the first word's
    // place from the value the piece begins with, when the piece sets none
    // before it; by the value the piece sets, when it does; that value at
    // the last word taken and at the piece's end, when the piece sets one.
    std::optional<std::uint64_t> firstOffset;
    std::optional<std::uint64_t> firstSetPlace;
    std::optional<std::uint64_t> lastWordCarried;
    std::optional<std::uint64_t> endCarried;
};

// The plain lines of a memory file's list of words, read on any thread
// from pieces of the file cut at line ends: lines that hold only words in
// the layout the format's writers write, each word what the format's
// reader makes of it. A reader that has given a word of its list tells
// them (WordReader::listLines), with what its header said; a line that is
// not plain (a comment, another layout, the list's end, a fault) is left to
// the reader, which goes on from just after the last word before it
// (WordReader::resumeAt) with the same words and errors as alone.
class WordListLines {
  public:
    virtual ~WordListLines() = default;

    // Appends to `words` the words of the plain lines of [begin, end), from
    // its start (a line's start, or just after a word when `afterWord`) up
    // to the first line that is not plain, or one that the piece ends
    // before its line feed; tells in `piece` where it stopped. A plain
    // line's words follow those before it as the reader would take them
    // from a line's start: after a line of words and their separators.
    virtual void read(const char* begin, const char* end, bool afterWord,
                      std::vector<std::uint64_t>& words, ListPiece& piece) const = 0;

    // Whether the piece's words follow `wordsBefore` words where the pieces
    // before leave `carried` (see ListPiece); then its words are the
    // reader's.
    virtual bool follows(const ListPiece& piece, std::uint64_t wordsBefore,
                         std::uint64_t carried) const {
        (void)carried;
        return !piece.firstPlace || *piece.firstPlace == wordsBefore;
    }
};

}  // namespace veltral

namespace veltral::detail {

// What the plain lines of the formats are made of, taken at `p` (moved past
// them) in a piece that ends at `end`; false when they are not there.

// "\n" or "\r\n".
inline bool TakeLineEnd(const char*& p, const char* end) noexcept {
    const char* q = p;
    if (q != end && *q == '\r') ++q;
    if (q == end || *q != '\n') return false;
    p = q + 1;
    return true;
}

// `text` as it stands.
inline bool TakeText(const char*& p, const char* end, std::string_view text) noexcept {
    if (static_cast<std::size_t>(end - p) < text.size() ||
        std::string_view(p, text.size()) != text) {
        return false;
    }
    p += text.size();
    return true;
}

// 1 to `most` (at most 16) hex digits, either case, into `value`.
inline bool TakeHexDigits(const char*& p, const char* end, std::size_t most,
                          std::uint64_t& value) noexcept {
    const char* q = p;
    std::uint64_t n = 0;
    while (q != end && static_cast<std::size_t>(q - p) < most) {
        const unsigned char c = static_cast<unsigned char>(*q);
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
            digit = (c | 0x20) - 'a' + 10;
        } else {
            break;
        }
        n = (n << 4) | digit;
        ++q;
    }
    if (q == p) return false;
    value = n;
    p = q;
    return true;
}

// A hex literal moved past only when whole: one of `prefixes`, then hex
// digits (exactly `digits` of them, or 1 to 16 when `digits` is 0), then
// `suffix`; `value` their number.
inline bool TakeHexLiteral(const char*& p, const char* end,
                           std::initializer_list<std::string_view> prefixes, std::size_t digits,
                           std::string_view suffix, std::uint64_t& value) noexcept {
    const char* q = p;
    bool prefixed = false;
    for (const std::string_view prefix : prefixes) {
        if (!prefixed) prefixed = TakeText(q, end, prefix);
    }
    const char* const first = q;
    std::uint64_t n = 0;
    if (!prefixed || !TakeHexDigits(q, end, digits == 0 ? 16 : digits, n) ||
        (digits != 0 && static_cast<std::size_t>(q - first) != digits) ||
        !TakeText(q, end, suffix)) {
        return false;
    }
    value = n;
    p = q;
    return true;
}

}  // namespace veltral::detail
