#include "word_text.h"

namespace veltral {

void AppendHexDigits(std::string& out, std::uint32_t word, int digits) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 0; i < digits; ++i) {
        text[digits - 1 - i] = kHexDigits[(word >> (4 * i)) & 0xFu];
    }
    out.append(text, static_cast<std::size_t>(digits));
}

void AppendBinaryDigits(std::string& out, std::uint32_t word, int bits) {
    char text[32];
    for (int i = 0; i < bits; ++i) text[bits - 1 - i] = ((word >> i) & 1u) ? '1' : '0';
    out.append(text, static_cast<std::size_t>(bits));
}

void AppendLineEnd(std::string& out, LineEnd eol) {
    if (eol == LineEnd::CrLf) out += '\r';
    out += '\n';
}

void AppendTextLine(std::string& out, std::string_view text, LineEnd eol) {
    out += text;
    AppendLineEnd(out, eol);
}

}  // namespace veltral
