// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Hex digits made by arithmetic on eight at once against printf's.
#include "words/packed_chars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace veltral {
namespace {

std::string Chars(std::uint64_t chars, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>((chars >> (8 * i)) & 0xFF);
    return text;
}

// Every 16-bit value in the low and in the high half, others at random, and
// the last k digits of each.
TEST(EightHexDigitChars, AreTheDigitsPrintfWrites) {
    std::mt19937_64 random(1);
    const auto check = [](std::uint64_t word) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%08X", static_cast<unsigned>(word & 0xFFFFFFFF));
        const std::uint64_t chars = EightHexDigitChars(word);
        for (int k = 1; k <= 8; ++k) {
            if (Chars(chars >> (8 * (8 - k)), k) != std::string(expected + 8 - k)) return false;
        }
        return true;
    };
    int wrong = 0;
    for (std::uint64_t n = 0; n < 0x10000; ++n) {
        wrong += !check(n) + !check(n << 16) + !check((random() << 32) | (n << 8));
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace veltral
