// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The byte classes of text read eight bytes at a time, against their
// definitions byte by byte: every byte value in every lane, after lanes of
// the class and before bytes of any kind.
#include "formats/wide_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace veltral {
namespace {

using namespace wide_text;

std::uint64_t Word(const unsigned char (&bytes)[8]) {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

bool IsText(unsigned c) { return c > 0x20 && c != 0x7F; }
bool IsBlank(unsigned c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsBinary(unsigned c) { return c == '0' || c == '1'; }
bool IsHex(unsigned c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

TEST(WideText, EachClassCountsTheBytesOfItAtTheStart) {
    struct Class {
        const char* name;
        int (*count)(std::uint64_t);
        bool (*is)(unsigned);
        const char* members;  // bytes of the class for the lanes before
    };
    const Class classes[] = {
        {"text", TextBytes, IsText, "-0.5e+9\x80\xFF~!"},
        {"blanks", Blanks, IsBlank, " \t\r"},
        {"binary digits", BinaryDigits, IsBinary, "01"},
        {"hex digits", HexDigits, IsHex, "09afAF5c"},
    };
    std::mt19937 random(7);
    for (const Class& c : classes) {
        SCOPED_TRACE(c.name);
        const std::string members = c.members;
        int wrong = 0;
        for (int lane = 0; lane < 8; ++lane) {
            for (unsigned byte = 0; byte < 256; ++byte) {
                unsigned char bytes[8];
                for (int i = 0; i < 8; ++i) {
                    bytes[i] = static_cast<unsigned char>(
                        i < lane ? static_cast<unsigned char>(members[random() % members.size()])
                                 : random());
                }
                bytes[lane] = static_cast<unsigned char>(byte);
                int expected = 0;
                while (expected < 8 && c.is(bytes[expected])) ++expected;
                wrong += c.count(Word(bytes)) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(WideText, AllBinaryDigitsLooksAtTheFirstLanesOnly) {
    std::mt19937 random(3);
    int wrong = 0;
    for (int count = 0; count <= 8; ++count) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (int lane = 0; lane < 8; ++lane) {
                unsigned char bytes[8];
                for (unsigned char& b : bytes) b = random() % 2 ? '1' : '0';
                bytes[lane] = static_cast<unsigned char>(byte);
                const bool expected = lane >= count || IsBinary(byte);
                wrong += AllBinaryDigits(Word(bytes), count) != expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(WideText, DigitsGiveTheirValueFirstDigitHighest) {
    std::mt19937_64 random(5);
    const std::string hexDigits = "0123456789abcdefABCDEF";
    int wrong = 0;
    for (int round = 0; round < 2000; ++round) {
        unsigned char hex[8];
        unsigned char bin[8];
        for (int i = 0; i < 8; ++i) {
            hex[i] = static_cast<unsigned char>(hexDigits[random() % hexDigits.size()]);
            bin[i] = random() % 2 ? '1' : '0';
        }
        for (int count = 1; count <= 8; ++count) {
            const std::string digits(reinterpret_cast<const char*>(hex),
                                     static_cast<std::size_t>(count));
            wrong += HexValue(Word(hex), count) != std::stoull(digits, nullptr, 16);
        }
        const std::string digits(reinterpret_cast<const char*>(bin), 8);
        wrong += BinaryValue(Word(bin)) != std::stoull(digits, nullptr, 2);
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace veltral
