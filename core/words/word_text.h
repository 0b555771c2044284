// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "words/line_end.h"

namespace veltral {

// Writers of a line's pieces into a caller's character buffer, each
// returning the end of what it wrote, so that a whole line goes into a
// string with one append.
//
// The low `digits` hexadecimal digits of `word`, upper-case, most
// significant first, leading zeros included (1..16 digits).
char* PutHexDigits(char* out, std::uint64_t word, int digits) noexcept;
// The low `bits` binary digits of `word`, most significant first (1..64).
char* PutBinaryDigits(char* out, std::uint64_t word, int bits) noexcept;
// The decimal digits of `n`, without leading zeros ("0" for 0); at most 20.
char* PutDecimal(char* out, std::uint64_t n) noexcept;
// LF, or CR LF.
char* PutLineEnd(char* out, LineEnd eol) noexcept;

// The same, appended to a string.
void AppendHexDigits(std::string& out, std::uint64_t word, int digits);
void AppendBinaryDigits(std::string& out, std::uint64_t word, int bits);
void AppendLineEnd(std::string& out, LineEnd eol);
// Appends `text` and the line end.
void AppendTextLine(std::string& out, std::string_view text, LineEnd eol);

// Appends what put(char* at) writes at the end of `out`, returning the end
// of what it wrote, at most `room` characters. Written in place: a line
// composed in a buffer of its own and then copied would be read back as wide
// words before the narrow stores that wrote it had completed, a stall on
// every line.
template <typename Put>
void AppendWritten(std::string& out, std::size_t room, Put&& put) {
    const std::size_t start = out.size();
    out.resize(start + room);
    const char* end = put(out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace veltral
