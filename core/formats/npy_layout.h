// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "formats/memory_formats.h"
#include "words/word_format.h"

// numpy's .npy layout (format version 1.0) as npy files are written.
namespace veltral::detail {

// The elements of an npy array of words: the smallest of 1, 2, 4 and 8
// bytes that holds N bits (uint8..uint64), or for CType::Signed the
// levels' (int8..int64, levelBits()); little-endian.
struct NpyElement {
    bool isSigned = false;
    int bytes = 1;

    static NpyElement Of(const WordFormat& word, CType type) noexcept {
        const bool isSigned = type == CType::Signed;
        const int bits = isSigned ? word.levelBits() : word.bits;
        return {isSigned, bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8};
    }
    // numpy's name of the type: "|u1", "<u2", "<i8", ...
    std::string descr() const {
        return std::string(bytes == 1 ? "|" : "<") + (isSigned ? "i" : "u") + std::to_string(bytes);
    }
};

// The bytes before the data of a one-dimensional array of `count` elements,
// as numpy 1.24's numpy.save writes them: the magic "\x93NUMPY", version
// 1.0, the header's length (2 bytes, little-endian), then the header
// "{'descr': '<u2', 'fortran_order': False, 'shape': (COUNT,), }", room for
// the count to grow to 21 digits, and spaces up to a multiple of 64 bytes in
// all, the last of them a line feed.
inline std::string NpyHeader(const NpyElement& element, std::uint64_t count) {
    const std::string shape = std::to_string(count);
    std::string header =
        "{'descr': '" + element.descr() + "', 'fortran_order': False, 'shape': (" + shape + ",), }";
    header.append(shape.size() < 21 ? 21 - shape.size() : 0, ' ');
    constexpr std::size_t kAlign = 64;
    constexpr std::size_t kPrefix = 10;  // the magic, the version and the length
    const std::size_t padding = kAlign - (kPrefix + header.size() + 1) % kAlign;
    header.append(padding, ' ');
    header += '\n';
    std::string bytes("\x93NUMPY\x01\x00", 8);
    bytes += static_cast<char>(header.size() & 0xFF);
    bytes += static_cast<char>(header.size() >> 8);
    return bytes + header;
}

}  // namespace veltral::detail
