// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/shown_token.h"

namespace veltral {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when
// its first byte does not begin one (Unicode's table of well-formed
// sequences: the second byte's range depends on the first).
std::size_t ValidSequenceLength(std::string_view text) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// The characters that show nothing or move the text: the C1 controls,
// Unicode's format characters (Cf: the byte-order mark, zero-width spaces
// and joiners, the bidirectional controls, as of Unicode 14) and the line
// and paragraph separators.
struct CodeRange {
    char32_t first;
    char32_t last;
};
constexpr CodeRange kInvisible[] = {
    {0x80, 0x9F},       {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},
    {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},
    {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},
    {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsInvisible(char32_t c) noexcept {
    for (const CodeRange& range : kInvisible) {
        if (c < range.first) return false;
        if (c <= range.last) return true;
    }
    return false;
}

// The code point of the valid sequence of `length` bytes at `text`.
char32_t CodePoint(std::string_view text, std::size_t length) noexcept {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
    };
    char32_t c = byte(0) & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

// "\u{FEFF}": at least four upper-case hex digits.
void AppendCodePoint(std::string& out, char32_t c) {
    out += "\\u{";
    int digits = 4;
    while (digits < 6 && (c >> (4 * digits)) != 0) ++digits;
    for (int i = digits - 1; i >= 0; --i) out += kHex[(c >> (4 * i)) & 0xF];
    out += '}';
}

}  // namespace

std::string ShownToken(std::string_view token) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < token.size()) {
        if (characters == kShownTokenCharacters) {
            shown += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(token[at]);
        std::size_t length = 1;
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(shown, byte);
        } else if (byte < 0x80) {
            shown += static_cast<char>(byte);
        } else if ((length = ValidSequenceLength(token.substr(at))) != 0) {
            const char32_t c = CodePoint(token.substr(at), length);
            if (IsInvisible(c)) {
                AppendCodePoint(shown, c);
            } else {
                shown.append(token.substr(at, length));
            }
        } else {
            length = 1;
            AppendEscaped(shown, byte);
        }
        at += length;
        ++characters;
    }
    return shown;
}

}  // namespace veltral
