// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// How a message quotes a token: at most 64 characters, control bytes and
// bytes outside UTF-8 as \xHH, valid UTF-8 as it is.
#include "words/shown_token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace veltral {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (0 if
// none), from the code point it encodes (set in `decoded`): the shortest
// form of a scalar value.
std::size_t ReferenceSequenceLength(const std::string& text, std::uint32_t* decoded = nullptr) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3Fu);
    }
    const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (decoded != nullptr) *decoded = code;
    return length;
}

// How a character that shows nothing shows: "\u{FEFF}".
std::string CodeShown(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "\\u{%04X}", static_cast<unsigned>(code));
    return text;
}

std::string Escaped(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

TEST(ShownToken, Examples) {
    struct Row {
        std::string token;
        std::string shown;
    };
    const Row rows[] = {
        {"", ""},
        {"0.5", "0.5"},
        {std::string("0.5\0", 4), "0.5\\x00"},
        {"\xB0", "\\xB0"},
        {"\t\r\n\x1F\x7F", "\\x09\\x0D\\x0A\\x1F\\x7F"},
        {"\xD0\xBC\xD0\xB0\xD0\xBC\xD0\xB0", "\xD0\xBC\xD0\xB0\xD0\xBC\xD0\xB0"},  // Cyrillic
        // Characters that show nothing or move the text, by their code.
        {"\xEF\xBB\xBF"
         "0.5",
         "\\u{FEFF}0.5"},
        {"1\xE2\x80\x8B"
         "2",
         "1\\u{200B}2"},                                           // zero-width space
        {"\xE2\x80\xAE" "abc", "\\u{202E}abc"},                 // right-to-left override
        {"\xE2\x81\xA6\xE2\x81\xA9", "\\u{2066}\\u{2069}"},    // isolates
        {"\xC2\xAD\xC2\x85", "\\u{00AD}\\u{0085}"},              // soft hyphen, NEL
        {"\xE2\x80\xA8", "\\u{2028}"},                            // line separator
        {"\xF3\xA0\x80\x81", "\\u{E0001}"},                        // language tag
        {"\xE2\x82\xAC\xE2\x80\x8A", "\xE2\x82\xAC\xE2\x80\x8A"},  // euro, hair space
        {std::string(63, '7') + "\xEF\xBB\xBF" + "7", std::string(63, '7') + "\\u{FEFF}..."},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // U+1F600
        {"\xC0\x80", "\\xC0\\x80"},                    // overlong NUL
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {"\xE2\x82", "\\xE2\\x82"},                    // cut short
        {"\xE2\x82x", "\\xE2\\x82x"},
        {"a\\x00", "a\\x00"},  // a backslash stays as it is
        {std::string(64, '7'), std::string(64, '7')},
        {std::string(65, '7'), std::string(64, '7') + "..."},
        {std::string(64, '\0'),
         [] {
             std::string s;
             for (int i = 0; i < 64; ++i) s += "\\x00";
             return s;
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.token));
        EXPECT_EQ(ShownToken(row.token), row.shown);
    }
}

// Every byte alone, and every sequence of two bytes and of three, against a
// reference that decodes the code point.
TEST(ShownToken, EveryShortSequence) {
    for (int a = 0; a < 256; ++a) {
        const auto byte = static_cast<unsigned char>(a);
        const std::string expected =
            byte < 0x20 || byte == 0x7F || byte >= 0x80 ? Escaped(byte) : std::string(1, char(a));
        ASSERT_EQ(ShownToken(std::string(1, char(a))), expected) << a;
    }
    for (int a = 0x80; a < 0x100; ++a) {
        for (int b = 0; b < 0x100; ++b) {
            const std::string two{char(a), char(b)};
            const std::string shown = ShownToken(two);
            std::uint32_t code = 0;
            if (ReferenceSequenceLength(two, &code) == 2) {
                // As it is, or by its code (the rows above say which).
                ASSERT_TRUE(shown == two || shown == CodeShown(code)) << a << " " << b;
            } else {
                ASSERT_EQ(shown.substr(0, 4), Escaped(static_cast<unsigned char>(a))) << a << b;
            }
        }
    }
    for (int a = 0xE0; a < 0xF8; ++a) {
        for (int b = 0x70; b < 0xD0; ++b) {
            for (int c = 0x70; c < 0xD0; ++c) {
                const std::string three{char(a), char(b), char(c), '\x80'};
                std::uint32_t code = 0;
                const std::size_t length = ReferenceSequenceLength(three, &code);
                const std::string shown = ShownToken(three);
                if (length != 0) {
                    ASSERT_TRUE(shown.substr(0, length) == three.substr(0, length) ||
                                shown.rfind(CodeShown(code), 0) == 0)
                        << a << " " << b << " " << c;
                } else {
                    ASSERT_EQ(shown.substr(0, 4), Escaped(static_cast<unsigned char>(a)))
                        << a << " " << b << " " << c;
                }
            }
        }
    }
}

// Characters of one to four bytes and escaped bytes count alike, and the
// first kTokenTextKept bytes of a token always show as the whole token does.
TEST(ShownToken, SixtyFourCharactersOfAnyWidth) {
    const std::string characters[] = {
        "a", "\xD0\xB0", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF", std::string(1, '\0')};
    for (const std::string& character : characters) {
        for (const std::size_t count : {63u, 64u, 65u, 200u}) {
            SCOPED_TRACE(::testing::Message()
                         << count << " of " << Escaped(static_cast<unsigned char>(character[0])));
            std::string token;
            for (std::size_t i = 0; i < count; ++i) token += character;
            const std::string one = ShownToken(character);
            std::string expected;
            for (std::size_t i = 0; i < std::min<std::size_t>(count, 64); ++i) expected += one;
            if (count > 64) expected += "...";
            EXPECT_EQ(ShownToken(token), expected);
            EXPECT_EQ(ShownToken(token.substr(0, kTokenTextKept)), expected);
        }
    }
}

}  // namespace
}  // namespace veltral
