// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/byte_source.h"
#include "files/marked_text_source.h"
#include "files/sample_text.h"

namespace veltral {

// A set of bytes, as a table.
struct ByteSet {
    bool has[256] = {};
    constexpr ByteSet() = default;
    // Every byte of `bytes`, and the letters and digits when asked.
    constexpr ByteSet(std::string_view bytes, bool alphanumeric) {
        for (const char c : bytes) has[static_cast<unsigned char>(c)] = true;
        if (alphanumeric) {
            for (int c = '0'; c <= '9'; ++c) has[c] = true;
            for (int c = 'a'; c <= 'z'; ++c) has[c] = true;
            for (int c = 'A'; c <= 'Z'; ++c) has[c] = true;
        }
    }
    constexpr bool operator()(int c) const noexcept {
        return c >= 0 && has[static_cast<unsigned char>(c)];
    }
};

// Every byte but white space (IsSampleSpaceByte: the same in every text
// file we read).
constexpr ByteSet NonSpaceBytes() {
    ByteSet set;
    for (int c = 0; c < 256; ++c) set.has[c] = !IsSampleSpaceByte(static_cast<unsigned char>(c));
    return set;
}
inline constexpr ByteSet kNonSpace = NonSpaceBytes();

// The bytes of a word token where "//" and "/* */" comments may follow it
// at once: all but white space and "/".
constexpr ByteSet TokenBeforeSlashBytes() {
    ByteSet set = kNonSpace;
    set.has[static_cast<unsigned char>('/')] = false;
    return set;
}
inline constexpr ByteSet kTokenBeforeSlash = TokenBeforeSlashBytes();

// The comments a file may hold, any of them or'ed together.
enum CommentStyle : unsigned {
    kNoComments = 0,
    kLineSlashComments = 1,  // "//" to the end of the line
    kDashComments = 2,       // "--" to the end of the line
    kPercentComments = 4,    // "% ... %"
    kBlockComments = 8,      // "/* ... */"
    kHashComments = 16,      // "#" to the end of the line
    kSlashComments = kLineSlashComments | kBlockComments,
};

// True for the control bytes that no text file holds: 0x00..0x1F but tab,
// LF, VT, FF and CR, and 0x7F.
constexpr bool IsControlByte(int c) noexcept {
    return (c >= 0 && c < 0x20 && !(c >= '\t' && c <= '\r')) || c == 0x7F;
}

// Reads the text of an open file byte by byte with a little lookahead, in
// large blocks, counting lines (by LF) for messages. Memory stays at one
// block, and no token or comment makes it read on without end: a token
// stops at kMaxToken bytes, a control byte in a comment is an error.
class TextScanner {
  public:
    static constexpr std::size_t kMaxToken = 1024;  // an Intel HEX record of 255 bytes is 520

    // Reads from `source`, which stays the caller's, past a byte-order mark
    // at its start. Throws what its reads throw (FileError).
    explicit TextScanner(ByteSource& source);
    // Reads from `source` a text that goes on from another place of a file:
    // its bytes as they are, the first on `line`, and on a line's start
    // when `lineStart` (only blanks before it).
    TextScanner(ByteSource& source, std::size_t line, bool lineStart);

    // The byte `ahead` places on (0: the next one), or -1 past the end.
    int peek(std::size_t ahead = 0) {
        if (pos_ + ahead >= end_ && !fill(ahead + 1)) return -1;
        return static_cast<unsigned char>(block_[pos_ + ahead]);
    }
    // Takes the next byte, if any.
    void advance() {
        if (pos_ >= end_ && !fill(1)) return;
        if (block_[pos_] == '\n') {
            ++line_;
            lineStart_ = true;
        } else if (block_[pos_] != ' ' && block_[pos_] != '\t' && block_[pos_] != '\r') {
            lineStart_ = false;
        }
        ++pos_;
    }

    // Skips white space and the comments of `comments`. Throws
    // WordFileError for a block comment that the text ends in (on the line
    // where it began) and for a control byte (IsControlByte) in a comment.
    void skipSpace(unsigned comments);
    // Skips spaces, tabs and CRs, not line ends.
    void skipBlanks();
    // Skips everything up to the end of the line (not the LF itself); throws
    // WordFileError for a control byte on the way.
    void skipLine();

    // The longest run of bytes of `set` from here (possibly empty), up to
    // kMaxToken bytes; a run that goes on past them is truncated(), the rest
    // left unread. Valid until the next call.
    std::string_view take(const ByteSet& set);
    // Whether the token last taken went on past kMaxToken bytes.
    bool truncated() const noexcept { return truncated_; }

    // From now on, notes a comment that begins with `text` after its
    // blanks (noted()); `text` must outlive the scanner.
    void watchComments(std::string_view text) noexcept { watched_ = text; }
    bool noted() const noexcept { return noted_; }

    // Throws WordFileError for the control byte that comes next.
    [[noreturn]] void failOnControlByte();

    // True at the end of the text.
    bool atEnd() { return peek() < 0; }
    // The 1-based line of the next byte.
    std::size_t line() const noexcept { return line_; }
    // True when only blanks precede the next byte on its line.
    bool atLineStart() const noexcept { return lineStart_; }
    std::uint64_t bytesRead() const noexcept { return source_.markLength() + bytesRead_; }
    // Bytes taken from the text so far.
    std::uint64_t offset() const noexcept { return bytesRead_ - (end_ - pos_); }
    // The same counted from the source's first byte, a byte-order mark
    // among them.
    std::uint64_t sourceOffset() const noexcept { return source_.markLength() + offset(); }

  private:
    // Skips a comment whose opening `opening` comes next, up to and past
    // `closing` (empty: to the end of the line).
    void skipComment(std::string_view opening, std::string_view closing);

    // Makes at least `wanted` bytes available from pos_, moving the unread
    // rest to the front; false when the text ends first.
    bool fill(std::size_t wanted);

    MarkedTextSource source_;
    std::unique_ptr<char[]> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::size_t line_ = 1;
    bool lineStart_ = true;
    bool truncated_ = false;
    std::string token_;
    std::uint64_t bytesRead_ = 0;
    std::string_view watched_;
    bool noted_ = false;
};

}  // namespace veltral
