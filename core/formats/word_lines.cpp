// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/word_lines.h"

#include <bit>
#include <cstring>

#include "formats/format_table.h"
#include "words/number_text.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral {
namespace {

// Lays out one text line per word at a moving cursor: each piece is written at `end`, which then
// stands just past it, and the line end comes last. PutWordLine picks the pieces by format, and
// AppendWordLine puts its result on a string. The inline helpers for four-digit hex and 16-bit
// table and grid lines store their own line end, so those cases return directly. No bound is
// checked on the way, so the room must be there beforehand.
char* PutText(char* out, std::string_view text) noexcept {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

bool IsLineFormat(MemoryFormat format) noexcept { return RowOf(format).lines; }

char* PutWordLine(char* out, MemoryFormat format, std::uint64_t row, double value,
                  std::uint64_t word, const WordFormat& words, LineEnd eol, char separator,
                  bool pairs) noexcept {
    const int digits = words.hexDigits();
    const int bits = words.bits;
    char* end = out;
    switch (format) {
        case MemoryFormat::Hex:
            // Chosen by digits, not bits: a 13-bit word also has ceil(13/4) = 4 hex digits.
            if (digits == 4) return PutFourDigitHexLine(out, word, eol);
            end = PutHexDigits(PutText(end, "0x"), word, digits);
            break;
        case MemoryFormat::Bin:
        case MemoryFormat::Memb:
            end = PutBinaryDigits(end, word, bits);
            break;
        case MemoryFormat::Table:
            end = PutFixed6(end, value);
            // Needs exactly 16 bits, as the helper writes 16 binary digits; a 14-bit word takes
            // the general path.
            if (bits == 16) return PutSixteenBitTableFields(end, word, eol);
            end = PutHexDigits(PutText(end, "    0x"), word, digits);
            end = PutBinaryDigits(PutText(end, "    "), word, bits);
            break;
        case MemoryFormat::Grid:
            end = PutDecimal(end, row);
            // The empty token means there is no source text to take the digits from. The helper
            // writes its own leading tab.
            if (bits == 16) return PutSixteenBitGridFields(end, value, {}, word, separator, eol);
            *end++ = '\t';
            end = PutDecText(end, value, separator);
            end = PutHexDigits(PutText(end, "\t0x"), word, digits);
            *end++ = '\t';
            end = PutBinaryDigits(end, word, bits);
            break;
        case MemoryFormat::Memh:
            end = PutHexDigits(end, word, digits);
            break;
        case MemoryFormat::Values:
        case MemoryFormat::Levels:
            end = format == MemoryFormat::Values
                      ? PutExactValue(end, words.levelOf(word), words.fractionBits)
                      : PutLevelDecimal(end, words.levelOf(word));
            // Rows count from 1, so row 1 ends with a space and row 2 with the line end.
            if (pairs && (row & 1) != 0) {  // an I: its Q follows on the line
                *end++ = ' ';
                return end;
            }
            break;
        default:
            // An unmoved end makes AppendWordLine append nothing.
            return out;
    }
    return PutLineEnd(end, eol);
}

void AppendWordLine(std::string& out, MemoryFormat format, std::uint64_t row, double value,
                    std::uint64_t word, const WordFormat& words, LineEnd eol, char separator,
                    bool pairs) {
    // The two characters beyond the digits hold a CRLF: 12 bits need 14.
    if (format == MemoryFormat::Bin || format == MemoryFormat::Memb) {
        // Written in place: the digits come from a table in wide stores,
        // which a copy would read back before they had completed.
        AppendWritten(out, static_cast<std::size_t>(words.bits) + 2, [&](char* at) {
            return PutWordLine(at, format, row, value, word, words, eol, separator, pairs);
        });
        return;
    }
    // After a table's value come at most 4 + 2 + 16 + 4 + 64 + 2 = 92 characters, within the 96
    // allowed.
    char line[kMaxWordLine];
    const char* const end =
        PutWordLine(line, format, row, value, word, words, eol, separator, pairs);
    out.append(line, static_cast<std::size_t>(end - line));
}

}  // namespace veltral
