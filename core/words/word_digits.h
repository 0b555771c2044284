// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "words/word_format.h"

namespace veltral {

// The bases a word's digits are written in by the memory files that offer
// a choice.
enum class Radix { Hex, Dec, Bin };
inline constexpr Radix kRadixes[] = {Radix::Hex, Radix::Dec, Radix::Bin};

// "hex", "dec", "bin"; ParseRadix gives nothing for any other text.
std::string_view RadixName(Radix radix) noexcept;
std::optional<Radix> ParseRadix(std::string_view text) noexcept;

// True for the codes whose levels are written as signed decimals (sm, tc);
// offset-binary and unsigned words are written as unsigned decimals.
bool HasSignedDecimal(WordCode code) noexcept;

// The longest text of PutWordDigits: 64 binary digits.
inline constexpr int kWordDigitsMaxLength = 64;

// Writes `word` (in the low N bits) in `radix` and returns the end:
// hex: ceil(N/4) upper-case digits with leading zeros; with `signExtendHex`
// a two's-complement word's sign bit fills the bits of the top digit above
// N (18-bit -1 is "FFFFF", not "3FFFF"), as FIR filter generators need;
// bin: N digits; dec: the level as a signed decimal for sm and tc
// ("-16384"; the sign-magnitude negative zero "-0"), the word as an
// unsigned decimal for ob and us.
char* PutWordDigits(char* out, std::uint64_t word, const WordFormat& format, Radix radix,
                    bool signExtendHex = false) noexcept;

// Reads the digits of one word written in `radix`, the inverse of
// PutWordDigits: hex digits of either case, binary digits, or a decimal as
// above (a "-" or "+" sign only for sm and tc). Leading zeros are allowed
// in any number. Gives nothing for an empty text, any other character, or a
// number outside the word: hex and binary above N bits (with
// `signExtendHex`, a two's-complement word may fill its top hex digit with
// copies of its sign bit), decimals outside the levels (sm, tc) or the
// words (ob, us).
std::optional<std::uint64_t> ParseWordDigits(std::string_view text, const WordFormat& format,
                                             Radix radix, bool signExtendHex = false) noexcept;

// The word of a signed number read as decimals are (see ParseWordDigits):
// the level -magnitude or +magnitude for sm and tc, the word itself for ob
// and us (which take no minus sign but "-0"); nothing outside the range.
std::optional<std::uint64_t> WordOfNumber(bool negative, std::uint64_t magnitude,
                                          const WordFormat& format) noexcept;

// The word of the level -magnitude or +magnitude (the value level * 2^-F) in
// any code: offset-binary levels are signed as two's-complement ones,
// unsigned ones from 0 up. Nothing outside the word's levels; "-0" is the
// sign-magnitude word of the sign bit alone, the word of level 0 in the
// other codes.
std::optional<std::uint64_t> WordOfLevel(bool negative, std::uint64_t magnitude,
                                         const WordFormat& format) noexcept;

// Reads a level as a signed decimal ("-1024", "+7", "0", leading zeros
// allowed), the inverse of PutLevelDecimal for every code: the word of that
// level (WordOfLevel), or nothing for any other text or a level outside the
// word.
std::optional<std::uint64_t> ParseLevel(std::string_view text, const WordFormat& format) noexcept;

// Reads a number of `base` (2, 8, 10 or 16) with no sign, leading zeros
// allowed, into 64 bits; nothing when it is empty, holds another character
// or exceeds 2^64 - 1.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text, int base) noexcept;

}  // namespace veltral
