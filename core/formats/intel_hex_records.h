// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "words/line_end.h"
#include "words/word_text.h"

namespace veltral::detail {

// The most characters PutIntelHexRecord writes for `size` data bytes: ":",
// the count, the address, the type, the data, the checksum and a CR LF.
constexpr std::size_t IntelHexRecordMax(int size) noexcept {
    return 1 + 2 + 4 + 2 + 2 * static_cast<std::size_t>(size) + 2 + 2;
}

// Writes one Intel HEX record and its line end: ":", the count of data
// bytes, the 16-bit address, the type, the data and the checksum (the two's
// complement of the sum of the bytes before it), in upper-case hex pairs;
// returns its end. `size` is at most 255.
inline char* PutIntelHexRecord(char* out, std::uint16_t address, std::uint8_t type,
                               const std::uint8_t* data, int size, LineEnd eol) noexcept {
    unsigned sum = static_cast<unsigned>(size) + (address >> 8u) + (address & 0xFFu) + type;
    *out++ = ':';
    out = PutHexDigits(out, static_cast<std::uint32_t>(size), 2);
    out = PutHexDigits(out, address, 4);
    out = PutHexDigits(out, type, 2);
    for (int i = 0; i < size; ++i) {
        out = PutHexDigits(out, data[i], 2);
        sum += data[i];
    }
    out = PutHexDigits(out, (0x100u - (sum & 0xFFu)) & 0xFFu, 2);
    return PutLineEnd(out, eol);
}

// The same, appended to `out`.
inline void AppendIntelHexRecord(std::string& out, std::uint16_t address, std::uint8_t type,
                                 const std::uint8_t* data, int size, LineEnd eol) {
    char line[IntelHexRecordMax(255)];
    out.append(line, static_cast<std::size_t>(
                         PutIntelHexRecord(line, address, type, data, size, eol) - line));
}

}  // namespace veltral::detail
