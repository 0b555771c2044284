// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

// The comments a file may hold, any of them or'ed together.
enum CommentStyle : unsigned {
    kNoComments = 0,
    kSlashComments = 1,    // "//" to the end of the line, and "/* ... */"
    kDashComments = 2,     // "--" to the end of the line
    kPercentComments = 4,  // "% ... %"
};

// Reads the text of an open file byte by byte with a little lookahead, in
// large blocks, counting lines (by LF) for messages. Memory stays at one
// block: tokens are cut at kMaxToken bytes.
class TextScanner {
  public:
    static constexpr std::size_t kMaxToken = 1024;  // an Intel HEX record of 255 bytes is 520

    // Reads from `fd`, which stays owned by the caller; `name` names it in
    // errors. Throws FileError (Read) when reading fails.
    TextScanner(int fd, std::string name);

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

    // Skips white space and the comments of `comments`. An unclosed block
    // comment runs to the end of the text.
    void skipSpace(unsigned comments);
    // Skips spaces, tabs and CRs, not line ends.
    void skipBlanks();
    // Skips everything up to the end of the line (not the LF itself).
    void skipLine();

    // The longest run of bytes of `set` from here (possibly empty), at most
    // kMaxToken bytes of it (the rest is skipped; truncated() tells); valid
    // until the next call.
    std::string_view take(const ByteSet& set);
    // Whether the token last taken was longer than kMaxToken.
    bool truncated() const noexcept { return truncated_; }

    // True at the end of the text.
    bool atEnd() { return peek() < 0; }
    // The 1-based line of the next byte.
    std::size_t line() const noexcept { return line_; }
    // True when only blanks precede the next byte on its line.
    bool atLineStart() const noexcept { return lineStart_; }
    std::uint64_t bytesRead() const noexcept { return bytesRead_; }

  private:
    // Makes at least `wanted` bytes available from pos_, moving the unread
    // rest to the front; false when the text ends first.
    bool fill(std::size_t wanted);

    int fd_;
    std::string name_;
    std::unique_ptr<char[]> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::size_t line_ = 1;
    bool lineStart_ = true;
    bool truncated_ = false;
    std::string token_;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace veltral
