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

void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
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
            shown.append(token.substr(at, length));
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
