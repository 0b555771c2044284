// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/encoder.h"

#include "words/word_text.h"

namespace veltral {

BinaryDigits BinDigits(int codeWord) noexcept {
    BinaryDigits digits;
    PutBinaryDigits(digits.data(), static_cast<std::uint32_t>(codeWord), 16);
    return digits;
}

std::string BinText(int codeWord) {
    const BinaryDigits digits = BinDigits(codeWord);
    return std::string(digits.begin(), digits.end());
}

std::string HexText(int codeWord) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string text = "0x0000";
    for (int i = 0; i < 4; ++i) {
        text[static_cast<std::size_t>(5 - i)] = kHexDigits[(codeWord >> (4 * i)) & 0xF];
    }
    return text;
}

}  // namespace veltral
