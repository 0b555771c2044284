// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltral {

// How many characters of a token a message shows.
inline constexpr std::size_t kShownTokenCharacters = 64;

// The bytes of a token that decide how it shows: a character is at most four
// bytes, so these always hold more than kShownTokenCharacters of them when the
// token is longer, and whatever follows never shows. A reader that keeps only
// this much of a token gives the same message as the whole token.
inline constexpr std::size_t kTokenTextKept = 4 * kShownTokenCharacters + 1;

// A token as a message quotes it, in valid UTF-8 on one line: its first 64
// characters, then "..." when there are more. A character is one valid UTF-8
// sequence (shortest form, no surrogates, at most U+10FFFF), shown as it is,
// or one byte shown as "\xHH" (upper-case hex): a control byte (0x00..0x1F,
// 0x7F) or a byte that is not part of a valid sequence; a character that
// shows nothing or moves the text (a C1 control, a format character such as
// the byte-order mark, a zero-width space or a bidirectional control, a line
// or paragraph separator) as "\u{FEFF}" (four to six upper-case hex
// digits). "0.5\0" gives "0.5\x00", "\xB0" gives "\xB0", "мама" stays
// "мама", U+FEFF gives "\u{FEFF}". Never throws but bad_alloc.
std::string ShownToken(std::string_view token);

}  // namespace veltral
