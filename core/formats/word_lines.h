// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "formats/memory_formats.h"
#include "words/line_end.h"
#include "words/number_text.h"
#include "words/packed_chars.h"
#include "words/token_dec_text.h"
#include "words/wide_uint.h"
#include "words/word_format.h"

namespace veltral {

// True for the formats of one line per word: grid, hex, bin, table, memh,
// memb, values, levels.
bool IsLineFormat(MemoryFormat format) noexcept;

// Appends the line of one word in a line format (IsLineFormat), with its line
// end; `words` gives N (ceil(N/4) hex digits, N binary digits) and, for
// values, F:
//   grid:   row (from 1), the DEC text of `value` (a leading space for values
//           >= 0) with `separator` its decimal point, "0x" and the hex
//           digits, the binary digits, tab-separated;
//   hex:    "0x" and the hex digits;
//   bin:    the binary digits;
//   table:  `value` as printf's "%9.6f" (correctly rounded, exact ties to
//           even, the point always "."), four spaces, "0x" and the hex
//           digits, four spaces, the binary digits;
//   memh:   the hex digits;   memb: the binary digits;
//   values: the exact value of the word (see PutExactValue);
//   levels: the word's level as a signed decimal (see PutLevelDecimal):
//           "-1024" for the 16-bit two's-complement word 0xFC00, "-0" for
//           the sign-magnitude word of the sign bit alone.
// For the window's word these are byte for byte the lines of the window's
// grid and of its HEX, BIN and table files. With `pairs` (I/Q pairs, I at
// the odd rows) values and levels put a pair on a line: an I ends with a
// space instead of the line end.
void AppendWordLine(std::string& out, MemoryFormat format, std::uint64_t row, double value,
                    std::uint64_t word, const WordFormat& words, LineEnd eol, char separator = '.',
                    bool pairs = false);

// The most characters PutWordLine writes: the table's value field of a huge
// value, then the spaces, 0x, 16 hex and 64 binary digits and the line end.
inline constexpr std::size_t kMaxWordLine = kFixed6MaxLength + 96;

// Writes the line AppendWordLine appends at `out`, which has room for
// kMaxWordLine characters, and returns its end. A format that is not a line
// format writes nothing.
char* PutWordLine(char* out, MemoryFormat format, std::uint64_t row, double value,
                  std::uint64_t word, const WordFormat& words, LineEnd eol, char separator = '.',
                  bool pairs = false) noexcept;

// The hex line of a 16-bit word ("0x" and four digits), composed in a
// register and stored at once (see LoadChars). Always stores 8 bytes at
// `out`; returns the line's end (7 or 8 bytes on). Inline, for the loops
// that write millions of them.
inline char* PutFourDigitHexLine(char* out, std::uint64_t word, LineEnd eol) noexcept {
    const std::uint64_t end = eol == LineEnd::CrLf ? 0x0A0Du : 0x0Au;
    StoreChars(out, 0x7830u | (FourHexDigitChars(word) << 16) | (end << 48));  // "0x", digits, end
    return out + (eol == LineEnd::CrLf ? 8 : 7);
}

// A grid line of a 16-bit word after its row number, as PutWordLine writes
// it: a tab, the DEC text of `value` with `separator`, a tab, "0x" and the
// four hex digits, a tab, the 16 binary digits and the line end. `token` is
// the text `value` was read from, whose digits then give the DEC text (see
// PutDecTextOfToken, which reads past its end), or empty. The pieces after
// the DEC text are composed in registers and stored whole. `out` has room
// for kMaxWordLine characters; returns the line's end.
inline char* PutSixteenBitGridFields(char* out, double value, std::string_view token,
                                     std::uint64_t word, char separator, LineEnd eol) noexcept {
    *out++ = '\t';
    out = PutDecTextOfToken(out, value, token, separator);
    // "\t0x", the hex digits and "\t": eight bytes.
    StoreChars(out, 0x783009u | (FourHexDigitChars(word) << 24) | (std::uint64_t{'\t'} << 56));
    StoreChars(out + 8, EightBinaryDigitChars(word >> 8));
    StoreChars(out + 16, EightBinaryDigitChars(word));
    StoreChars(out + 24, eol == LineEnd::CrLf ? 0x0A0Du : 0x0Au);
    return out + (eol == LineEnd::CrLf ? 26 : 25);
}

// A table line of a 16-bit word after its value field, as PutWordLine
// writes it: four spaces, "0x" and the four hex digits, four spaces, the 16
// binary digits and the line end, composed in registers and stored whole.
// Stores 32 bytes at `out`; returns the line's end.
inline char* PutSixteenBitTableFields(char* out, std::uint64_t word, LineEnd eol) noexcept {
    const std::uint64_t hex = FourHexDigitChars(word);
    StoreChars(out, 0x7830'20202020u | ((hex & 0xFFFF) << 48));  // "    0x" and two digits
    StoreChars(out + 8, (hex >> 16) | (std::uint64_t{0x20202020} << 16));  // two digits, spaces
    StoreChars(out + 14, EightBinaryDigitChars(word >> 8));
    StoreChars(out + 22, EightBinaryDigitChars(word));
    StoreChars(out + 30, eol == LineEnd::CrLf ? 0x0A0Du : 0x0Au);
    return out + (eol == LineEnd::CrLf ? 32 : 31);
}

}  // namespace veltral
