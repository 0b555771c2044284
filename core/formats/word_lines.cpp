#include "formats/word_lines.h"

#include <bit>
#include <cstring>

#include "words/decimal_separator.h"
#include "words/number_text.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* PutText(char* out, std::string_view text) noexcept {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The hot line of the HEX file of 16-bit words. The line is composed in a
// register and stored at once: built byte by byte in memory, its bytes would
// be read back as one word before those stores had completed, a costly stall.
void AppendFourDigitHexLine(std::string& out, std::uint64_t word, LineEnd eol) {
    const char text[8] = {'0',
                          'x',
                          kHexDigits[(word >> 12) & 0xF],
                          kHexDigits[(word >> 8) & 0xF],
                          kHexDigits[(word >> 4) & 0xF],
                          kHexDigits[word & 0xF],
                          eol == LineEnd::CrLf ? '\r' : '\n',
                          '\n'};
    std::uint64_t packed = 0;
    for (int i = 0; i < 8; ++i) {
        const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
        packed |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
    }
    char line[8];
    std::memcpy(line, &packed, sizeof line);
    out.append(line, eol == LineEnd::CrLf ? 8 : 7);
}

}  // namespace

bool IsLineFormat(MemoryFormat format) noexcept {
    switch (format) {
        case MemoryFormat::Grid:
        case MemoryFormat::Hex:
        case MemoryFormat::Bin:
        case MemoryFormat::Table:
        case MemoryFormat::Memh:
        case MemoryFormat::Memb:
        case MemoryFormat::Values:
            return true;
        default:
            return false;
    }
}

void AppendWordLine(std::string& out, MemoryFormat format, std::uint64_t row, double value,
                    std::uint64_t word, const WordFormat& words, LineEnd eol) {
    const int digits = words.hexDigits();
    const int bits = words.bits;
    // The widest line: the table's value field of a huge value, then the
    // spaces, 0x, 16 hex and 64 binary digits and the line end.
    char line[kFixed6MaxLength + 96];
    char* end = line;
    switch (format) {
        case MemoryFormat::Hex:
            if (digits == 4) return AppendFourDigitHexLine(out, word, eol);
            end = PutHexDigits(PutText(end, "0x"), word, digits);
            break;
        case MemoryFormat::Bin:
        case MemoryFormat::Memb:
            // Written in place: the digits come from a table in wide stores,
            // which a copy would read back before they had completed.
            AppendWritten(out, static_cast<std::size_t>(bits) + 2, [&](char* at) {
                return PutLineEnd(PutBinaryDigits(at, word, bits), eol);
            });
            return;
        case MemoryFormat::Table:
            end = PutFixed6(end, value);
            end = PutHexDigits(PutText(end, "    0x"), word, digits);
            end = PutBinaryDigits(PutText(end, "    "), word, bits);
            break;
        case MemoryFormat::Grid:
            end = PutDecimal(end, row);
            *end++ = '\t';
            end = PutDecText(end, value, DecimalSeparator());
            end = PutHexDigits(PutText(end, "\t0x"), word, digits);
            *end++ = '\t';
            end = PutBinaryDigits(end, word, bits);
            break;
        case MemoryFormat::Memh:
            end = PutHexDigits(end, word, digits);
            break;
        case MemoryFormat::Values:
            end = PutExactValue(end, words.levelOf(word), words.fractionBits);
            break;
        default:
            return;
    }
    end = PutLineEnd(end, eol);
    out.append(line, static_cast<std::size_t>(end - line));
}

}  // namespace veltral
