#pragma once

#include <cstdint>
#include <string>

#include "formats/memory_formats.h"
#include "words/line_end.h"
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

}  // namespace veltral
