// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/byte_source.h"
#include "formats/memory_formats.h"
#include "words/word_format.h"

namespace veltral {

// A file of words that cannot be read, with the 1-based line of the fault.
// what() names the token: "'0x1G' is not a 16-bit word", "':0400...' has a
// bad checksum", "expected ';', not 'x'".
class WordFileError : public std::runtime_error {
  public:
    WordFileError(const std::string& message, std::size_t line)
        : std::runtime_error(message), line_(line) {}
    std::size_t line() const noexcept { return line_; }

  private:
    std::size_t line_;
};

// A place in a word file: its byte's offset from the file's start (a
// byte-order mark counted) and its 1-based line.
struct TextPoint {
    std::uint64_t offset = 0;
    std::size_t line = 1;
    // What a format's words there go on from besides their count: Intel
    // HEX's base address, that the offsets of the records after add to.
    std::uint64_t carried = 0;
};

class WordListLines;  // formats/word_list_lines.h

// How the words of a file are to be read.
struct WordReadOptions {
    WordFormat word;                          // N bits, and the code for decimal words
    ByteOrder byteOrder = ByteOrder::Little;  // ihex: the order of a word's bytes
    // table and csv: the value fields before each line's word (2 for packed
    // I/Q pairs, whose lines show I and Q).
    int valueFields = 1;
};

// Reads the words of one memory file, in order, streaming it, as the
// writers of each format write them and as people write such files by hand:
//   hex, memh: hex digits with or without "0x"; bin, memb: binary digits
//     with or without "0b"; separated by white space; "//" and "/* */"
//     comments;
//   table: lines of a value (or valueFields of them), a "0x" hex word and
//     its binary digits (which must agree); the values are not read;
//   coe: "memory_initialization_radix=R;" (2, 10 or 16) and
//     "memory_initialization_vector=" then words separated by commas or
//     white space up to ";"; lines beginning with ";" are comments;
//   coe-fir: the same with "radix=R;" and "coefdata="; hex two's-complement
//     coefficients may be sign-extended to whole hex digits;
//   mif: WIDTH (which must be N), DEPTH (the number of words),
//     ADDRESS_RADIX and DATA_RADIX (HEX, BIN, OCT, DEC, UNS) in any order,
//     then "CONTENT BEGIN", "ADDR : WORD ...;" and "[A..B] : WORD;" entries
//     in address order from 0, "END;"; "--" and "% %" comments;
//   ihex: data records laid end to end from address 0 (types 02 and 04 set
//     the base, 03 and 05 are skipped), every checksum checked, up to the
//     end record; each word in ceil(N/8) bytes in the given byte order;
//   c: the literals between the first "= {" and its "}": hex, octal and
//     decimal, with a "-" sign, U, L and LL suffixes, "(-A - 1)"; each
//     what the C compiler makes of it for the declared elements (no sign
//     for uintW_t, a level as C converts it for intW_t);
//   vhdl: the aggregate after the first ":= (": x"...", "...", b"...",
//     o"...", d"..." strings of exactly N bits (a size and u or s before
//     the base as VHDL-2008 has them, "_" between digits), "I =>" indices
//     in order for every word or none; "--" and "/* */" comments;
//   sv: the literals of the first "= '{ ... }": N'h, 'b, 'o, 'd and plain
//     decimals, "_" allowed, white space after the size and the base; a
//     size of 1 to N bits that holds the value; signed ones widened with
//     their top bit;
// c, vhdl and sv: a file without such an array is an error ("no array
// found"), but for the writers' own files of no words, which say "No
// samples: no array." in a comment. A decimal word is a level for sm and tc
// (signed), the word itself for ob and us (unsigned), as PutWordDigits
// writes it. A word that needs more than N bits is an error, never cut to N
// bits. No token, literal, address or count is longer than 1024 bytes, no
// control byte stands in a comment, no block comment is left open: a reader
// stops at the first byte that no file of its format holds there.
class WordReader {
  public:
    virtual ~WordReader() = default;
    // The next word, in the low N bits; false after the last. Throws
    // WordFileError for text that is not such a file, FileError when
    // reading fails.
    virtual bool next(std::uint64_t& word) = 0;
    // Bytes taken from the file so far.
    virtual std::uint64_t bytesRead() const noexcept = 0;

    // For reading the words on every thread (see WordListLines), once next()
    // has given a word: the plain lines of the words after it, or nothing
    // where the reader's state after that word is not one a plain line
    // leaves (the default, for a format without plain lines).
    virtual std::unique_ptr<WordListLines> listLines() const;
    // The place just after the last word given (with listLines()).
    virtual TextPoint point() const noexcept;
    // With listLines(): a reader of the same file that goes on from `at`,
    // just after a word of a plain line (or the word listLines() was asked
    // after), as this one would after giving `words` words: the same words
    // and errors. `source` holds the file's bytes from at.offset on, and
    // stays the caller's.
    virtual std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                                 std::uint64_t words) const;
};

// True for the formats that can be read back: all but grid and values.
bool IsReadableFormat(MemoryFormat format) noexcept;

// The reader of `format` (IsReadableFormat) from `source`, which stays the
// caller's and outlives the reader. options.word must be valid(). Throws
// std::invalid_argument for a format that is not read back.
std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, ByteSource& source,
                                           const WordReadOptions& options);
// The same from `fd`, which stays owned by the caller; `name` names it in
// errors.
std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, int fd, const std::string& name,
                                           const WordReadOptions& options);

// Every word of the file at `path`. Throws FileError, WordFileError.
std::vector<std::uint64_t> ReadWordFile(const std::string& path, MemoryFormat format,
                                        const WordReadOptions& options);

}  // namespace veltral
