// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

// What the engine benchmark's yardsticks share: the least work of turning a
// sample into its HEX line in truncation mode.

#include <array>
#include <cmath>
#include <cstddef>

namespace veltral::bench {

inline constexpr std::size_t kLine = 8;  // "0xHHHH\r\n"

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The HEX lines of all 65,536 words, for copying.
struct HexLines {
    std::array<char, 65536 * kLine> text;
    HexLines() {
        const char* digits = "0123456789ABCDEF";
        for (unsigned code = 0; code < 65536; ++code) {
            char* line = &text[code * kLine];
            line[0] = '0';
            line[1] = 'x';
            for (unsigned i = 0; i < 4; ++i) line[5 - i] = digits[(code >> (4 * i)) & 0xF];
            line[6] = '\r';
            line[7] = '\n';
        }
    }
};

// The 15-bit magnitude truncated and saturated, in sign-magnitude.
inline unsigned TruncWord(double value) {
    const double m = std::fabs(value);
    const unsigned magnitude = m >= 1.0 ? 32767u : static_cast<unsigned>(std::floor(m * 32768.0));
    return value < 0 && magnitude != 0 ? magnitude | 0x8000u : magnitude;
}

}  // namespace veltral::bench
