// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/memory_formats.h"
#include "formats/word_reader.h"
#include "words/word_digits.h"
#include "words/word_format.h"

namespace veltral {

// Reads the words of the line formats hex, memh, bin, memb, levels and
// table (see WordReader) from text handed on in pieces cut anywhere, keeping between
// pieces what it needs: the comment or the token it is in, bounded by
// TextScanner::kMaxToken kept bytes. The only home of these formats'
// syntax: the file reader and the engine's chunks both read through it.
class WordLineParser {
  public:
    // `format` is hex, memh, bin, memb, levels or table; `word` must be
    // valid(); a table's lines hold `tableValues` value fields (1, or 2 for
    // packed I/Q pairs) before the word.
    WordLineParser(MemoryFormat format, const WordFormat& word, int tableValues = 1);

    // True for the formats this reads.
    static bool Reads(MemoryFormat format) noexcept;

    // Reads the words of [begin, end) into words[0, room) (room > 0), sets
    // `count` to how many, and returns where it stopped: `end` once the
    // whole piece is read, earlier when `room` words were read or at a
    // fault. A fault (fault()) stops the parser: every word before it has
    // been handed out, none after it.
    const char* read(const char* begin, const char* end, std::uint64_t* words, std::size_t room,
                     std::size_t& count);
    // The text has ended: the word that the last piece left unfinished, if
    // any, goes to words[0]; returns 0 or 1. What the end leaves incomplete
    // is a fault.
    std::size_t finish(std::uint64_t* words);

    // The first fault, a WordFileError with the fault's line (see line()).
    const std::optional<WordFileError>& fault() const noexcept { return fault_; }

    // True when the text so far ends between words, outside every comment
    // (table: at a line's start), so that what follows reads alike in a
    // parser of its own.
    bool atRest() const noexcept;
    // True when a parser at rest is again at rest after [begin, end), a
    // piece that ends in white space, or reaches a fault in it; false when
    // the piece alone does not tell. Looks at each byte once, fast.
    bool leavesAtRest(const char* begin, const char* end) const noexcept;
    // True when the words of [begin, end), a piece that leavesAtRest, can be
    // counted as its white-space-separated tokens, tokensPerWord() of them a
    // word (it holds no comment), up to its first fault.
    bool wordsAreTokens(const char* begin, const char* end) const noexcept;
    int tokensPerWord() const noexcept { return table_ ? 2 + tableValues_ : 1; }
    // True when every line feed before a fault leaves the text at rest (a
    // table's line never goes on past its line feed): text cut just after
    // line feeds reads alike in parsers of its own, unseen before.
    bool restsAtLineFeeds() const noexcept { return table_; }

    // The line of the next byte, 1-based, counted from the start or from the
    // last restartLines(): pieces read apart count their lines alone, and
    // their sums give each fault's line in the file. (A block comment that
    // does not end is a fault on the line where it began, which may lie
    // before the restart: its line then wraps below 1, and the sum, in
    // std::size_t's arithmetic, still gives it.)
    std::size_t line() const noexcept { return line_; }
    void restartLines() noexcept { line_ = 1; }

  private:
    enum class Mode : unsigned char {
        // hex, memh, bin, memb
        Space,         // between tokens
        Slash,         // a '/' that ended the last piece
        LineComment,   // "//" to the end of the line
        BlockComment,  // "/* ... */"
        BlockStar,     // a '*' in a block comment
        Token,         // a token that went on past the last piece
        BadText,       // the text of a bad token, kept up to the white space
        // table
        LineStart,    // white space and blank lines before a line
        Value,        // a value, which says nothing of the word
        BeforeValue,  // blanks before a pair's second value
        BeforeHex,
        Hex,
        BeforeBin,
        Bin,
        AfterBin,  // blanks before the end of the line
        EndText,   // the text where the end of the line was expected
        Stopped,   // after a fault
    };

    // hex, memh, bin, memb, levels: from where mode_ says, each step below going as
    // far as its mode does, and returning where it stopped.
    const char* readTokens(const char* p, const char* end, std::uint64_t* words, std::size_t room,
                           std::size_t& count);
    // Space: white space and whole tokens, up to a '/', a token the piece
    // cuts or a bad one, or a full `words`.
    const char* readSpaceAndTokens(const char* p, const char* end, std::uint64_t* words,
                                   std::size_t room, std::size_t& count);
    // Slash: the byte after a '/', which starts a comment or a bad token.
    const char* readAfterSlash(const char* p);
    const char* skipLineComment(const char* p, const char* end);
    const char* skipBlockComment(const char* p, const char* end);
    // Token: the rest of a token the last piece cut, and its word.
    const char* finishToken(const char* p, const char* end, std::uint64_t* words,
                            std::size_t& count);
    // BadText: the bad token's text, up to white space, for its fault.
    const char* keepBadText(const char* p, const char* end);
    // The line at p (its first byte not white space) when it is whole
    // before `end` and as the table's writer writes it: values of bytes that
    // are text, blanks, "0x" and at most 16 hex digits, blanks, at most 64
    // binary digits of the same word, blanks; its word in `word`. Returns
    // its line feed, or nullptr for any other line, which readTable reads
    // byte by byte.
    const char* plainTableLine(const char* p, const char* end, std::uint64_t& word) const noexcept;
    // The same for a line of one value exactly as the writer writes it (the
    // value of at most 16 bytes, four spaces, "0x", the word's hex digits,
    // four spaces, its binary digits, CR LF or LF), its line feed at
    // `lineFeed` before `end`, checked field by field from the line feed
    // with loads of eight bytes, no field waiting for the one before;
    // nullptr for any other line, which plainTableLine reads.
    const char* writerTableLine(const char* p, const char* lineFeed, const char* end,
                                std::uint64_t& word) const noexcept;
    const char* readTable(const char* p, const char* end, std::uint64_t* words, std::size_t room,
                          std::size_t& count);
    // The run of `set` bytes from p added to kept_ (up to kMaxToken bytes);
    // returns its end.
    template <typename Set>
    const char* keep(const char* p, const char* end, Set set);
    void startKept(const char* begin, const char* end);
    // The word of the token `text` (digits after an optional prefix of
    // `radix`, or a level), or a fault naming it (nothing when it was cut
    // short).
    std::optional<std::uint64_t> wordOf(std::string_view text, Radix radix, bool cut);
    void notAWord(std::string_view text);
    // The fault of the control byte at `at` in a comment; returns `at`.
    const char* failOnControlByte(const char* at);
    void fail(const std::string& message);

    WordFormat word_;
    Radix radix_;
    bool levels_;  // tokens are signed decimal levels
    bool table_;
    int tableValues_;     // table: the value fields of a line
    std::uint64_t mask_;  // the bits a word may have
    int hexDigits_;       // of a word as the table's writer writes it
    int valuesLeft_ = 0;  // table: the value fields of the line still to come
    Mode mode_;
    std::size_t line_ = 1;
    std::size_t commentLines_ = 0;  // line feeds in the block comment so far
    std::string kept_;              // the token going on, the bad text, a table's value
    bool cut_ = false;  // kept_ lost bytes beyond kMaxToken
    std::string hex_;   // table: the hex field of the line
    std::uint64_t hexWord_ = 0;
    std::optional<WordFileError> fault_;
};

}  // namespace veltral
