// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/word_text.h"

#include <charconv>
#include <cstring>

namespace veltral {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The eight binary digits of every byte, most significant bit first.
struct ByteBinaryDigits {
    char digits[256][8] = {};
    constexpr ByteBinaryDigits() {
        for (int b = 0; b < 256; ++b) {
            for (int bit = 0; bit < 8; ++bit) digits[b][bit] = ((b >> (7 - bit)) & 1) ? '1' : '0';
        }
    }
};
constexpr ByteBinaryDigits kByteBinary;

// The two hexadecimal digits of every byte.
struct ByteDigits {
    char digits[256][2] = {};
    constexpr ByteDigits() {
        for (int b = 0; b < 256; ++b) {
            digits[b][0] = kHexDigits[b >> 4];
            digits[b][1] = kHexDigits[b & 0xF];
        }
    }
};
constexpr ByteDigits kBytes;

}  // namespace

char* PutHexDigits(char* out, std::uint64_t word, int digits) noexcept {
    if (digits % 2 != 0) *out++ = kHexDigits[(word >> (4 * (digits - 1))) & 0xFu];
    for (int shift = 8 * (digits / 2 - 1); shift >= 0; shift -= 8) {
        std::memcpy(out, kBytes.digits[(word >> shift) & 0xFFu], 2);
        out += 2;
    }
    return out;
}

char* PutBinaryDigits(char* out, std::uint64_t word, int bits) noexcept {
    const int partial = bits % 8;  // the digits above the last whole byte
    if (partial != 0) {
        const auto top = static_cast<std::size_t>(8 - partial);
        std::memcpy(out, kByteBinary.digits[(word >> (bits - partial)) & 0xFFu] + top,
                    static_cast<std::size_t>(partial));
        out += partial;
    }
    for (int shift = bits - partial - 8; shift >= 0; shift -= 8) {
        std::memcpy(out, kByteBinary.digits[(word >> shift) & 0xFFu], 8);
        out += 8;
    }
    return out;
}

char* PutDecimal(char* out, std::uint64_t n) noexcept {
    return std::to_chars(out, out + 20, n).ptr;
}

char* PutLineEnd(char* out, LineEnd eol) noexcept {
    if (eol == LineEnd::CrLf) *out++ = '\r';
    *out++ = '\n';
    return out;
}

void AppendHexDigits(std::string& out, std::uint64_t word, int digits) {
    char text[16];
    out.append(text, static_cast<std::size_t>(PutHexDigits(text, word, digits) - text));
}

void AppendBinaryDigits(std::string& out, std::uint64_t word, int bits) {
    char text[64];
    out.append(text, static_cast<std::size_t>(PutBinaryDigits(text, word, bits) - text));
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
