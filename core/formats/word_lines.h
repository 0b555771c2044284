#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/memory_formats.h"
#include "words/line_end.h"
#include "words/number_text.h"
#include "words/wide_uint.h"
#include "words/word_format.h"

namespace veltral {

// True for the formats of one line per word: grid, hex, bin, table, memh,
// memb, values.
bool IsLineFormat(MemoryFormat format) noexcept;

// Appends the line of one word in a line format (IsLineFormat), with its line
// end; `words` gives N (ceil(N/4) hex digits, N binary digits) and, for
// values, F:
//   grid:   row (from 1), the DEC text of `value` (a leading space for values
//           >= 0), "0x" and the hex digits, the binary digits, tab-separated;
//   hex:    "0x" and the hex digits;
//   bin:    the binary digits;
//   table:  `value` as printf's "%9.6f" (correctly rounded, exact ties to
//           even, the point always "."), four spaces, "0x" and the hex
//           digits, four spaces, the binary digits;
//   memh:   the hex digits;   memb: the binary digits;
//   values: the exact value of the word (see PutExactValue).
// For the window's word these are byte for byte the lines of the window's
// grid and of its HEX, BIN and table files.
void AppendWordLine(std::string& out, MemoryFormat format, std::uint64_t row, double value,
                    std::uint64_t word, const WordFormat& words, LineEnd eol);

// The most characters PutWordLine writes: the table's value field of a huge
// value, then the spaces, 0x, 16 hex and 64 binary digits and the line end.
inline constexpr std::size_t kMaxWordLine = kFixed6MaxLength + 96;

// Writes the line AppendWordLine appends at `out`, which has room for
// kMaxWordLine characters, and returns its end. A format that is not a line
// format writes nothing.
char* PutWordLine(char* out, MemoryFormat format, std::uint64_t row, double value,
                  std::uint64_t word, const WordFormat& words, LineEnd eol) noexcept;

// The hex line of a 16-bit word ("0x" and four digits), composed in a
// register and stored at once: built byte by byte in memory, its bytes would
// be read back as one word before those stores had completed, a costly
// stall. The digits come from arithmetic on all four at once, no table.
// Always stores 8 bytes at `out`; returns the line's end (7 or 8 bytes on).
// Inline, for the loops that write millions of them.
inline char* PutFourDigitHexLine(char* out, std::uint64_t word, LineEnd eol) noexcept {
    // The four nibbles, most significant first, one to a byte.
    const std::uint64_t n = word & 0xFFFF;
    std::uint64_t digits =
        (n >> 12) | (((n >> 8) & 0xF) << 8) | (((n >> 4) & 0xF) << 16) | ((n & 0xF) << 24);
    const std::uint64_t letters = ((digits + 0x06060606u) >> 4) & 0x01010101u;  // nibble >= 10
    digits += 0x30303030u + letters * 7;  // '0'..'9', 'A'..'F'
    const std::uint64_t end = eol == LineEnd::CrLf ? 0x0A0Du : 0x0Au;
    std::uint64_t packed = 0x7830u | (digits << 16) | (end << 48);  // "0x", digits, line end
    if constexpr (std::endian::native == std::endian::big) packed = ByteSwap64(packed);
    std::memcpy(out, &packed, sizeof packed);
    return out + (eol == LineEnd::CrLf ? 8 : 7);
}

}  // namespace veltral
