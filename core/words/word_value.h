// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "words/word_format.h"

namespace veltral {

// What a word stands for: its level times 2^-F, as a double or as exact text.

// The value of `level` * 2^-fractionBits (F -64..128) as the double nearest to
// it (ties to even): exact whenever the magnitude has at most 53 significant
// bits, correctly rounded beyond. A negative zero level gives -0.0. Never
// fails: every such value lies far inside the range of a double.
double LevelValue(Level level, int fractionBits) noexcept;

// The word's value: LevelValue(format.levelOf(word), format.fractionBits).
double WordValue(std::uint64_t word, const WordFormat& format) noexcept;

// The longest text of PutExactValue: a sign, "0." and 128 decimals (no
// value of F <= 64 needs more than a sign, 20 integer digits, the point and
// 64 decimals; none of F < 0 more than a sign and 39 digits).
inline constexpr std::size_t kExactValueMaxLength = 131;

// Writes `level` * 2^-fractionBits (F -64..128) exactly, as the shortest
// decimal text that is that number, and returns its end: "-" for negative
// levels, the integer digits ("0" when there are none), then "." and the
// decimals when the value is not whole, without trailing zeros. 2^-15 gives
// "0.000030517578125", level -2 with F = 1 "-1", level 3 with F = -4 "48",
// level 0 "0"; the negative zero level gives "-0". `out` needs
// kExactValueMaxLength characters.
char* PutExactValue(char* out, Level level, int fractionBits) noexcept;

// The same as a string.
std::string ExactValueText(Level level, int fractionBits);

// The level as a signed decimal integer ("-16384", "0"; "-0" for the
// negative zero level); at most 21 characters.
char* PutLevelDecimal(char* out, Level level) noexcept;

// The words and their range, for messages: "16-bit sign-magnitude words
// with 15 fraction bits (-0.999969482421875 to 0.999969482421875)", the
// ends exact (ExactValueText).
std::string WordRangeText(const WordFormat& format);

// The words and their levels, for messages: "16-bit two's complement words
// (-32768 to 32767)".
std::string LevelRangeText(const WordFormat& format);

// The shortest decimal text that reads back as `value` ("0.1", "2.5",
// "1e+300", "-0", "inf", "nan"), as std::to_chars writes it (ToChars).
std::string ShortestText(double value);

}  // namespace veltral
