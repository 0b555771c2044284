// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltral {

// How the bits of a word stand for a number of units (2^-F each).
enum class WordCode {
    SignMagnitude,   // bit N-1 the sign, bits N-2..0 the magnitude; 0 never carries the sign
    TwosComplement,  // -2^(N-1) .. 2^(N-1)-1
    OffsetBinary,    // two's complement with bit N-1 inverted
    Unsigned,        // 0 .. 2^N-1
};

// How a value lying between two levels becomes a level.
enum class RoundingMode {
    Round,       // nearest, ties away from zero
    Trunc,       // toward zero
    Convergent,  // nearest, ties to even
    Nearest,     // nearest, ties toward +infinity
    Floor,       // toward -infinity
    Ceil,        // toward +infinity
    HalfZero,    // nearest, ties toward zero
    HalfDown,    // nearest, ties toward -infinity
    HalfOdd,     // nearest, ties to odd
};

// What happens to a value whose level lies outside the word's range.
enum class OverflowMode {
    Saturate,  // the nearest end of the range
    Wrap,      // the low N bits of the level (sign-magnitude: the magnitude modulo 2^(N-1))
    Error,     // reported to the caller, which stops
};

// A whole number of units, -2^63 .. 2^64-1, as sign and magnitude so that
// the levels of every word fit. `negative` with magnitude 0 is the
// sign-magnitude word that holds only the sign bit (a negative zero); no
// encoder makes it.
struct Level {
    bool negative = false;
    std::uint64_t magnitude = 0;

    // The level of a signed integer.
    static constexpr Level of(std::int64_t value) noexcept {
        return value < 0 ? Level{true, std::uint64_t{0} - static_cast<std::uint64_t>(value)}
                         : Level{false, static_cast<std::uint64_t>(value)};
    }
    bool operator==(const Level&) const = default;
};

// A fixed-point word of `bits` bits (2..64) with `fractionBits` fraction bits
// (-64..128, whatever the size): a level L stands for the value
// L * 2^-fractionBits, so more fraction bits than the word has make every
// value small (16-bit two's complement with 17 fraction bits spans -0.25 to
// 0.25 - 2^-17) and negative ones make the units large (-4 gives units of
// 16). The default is the window's word: 16-bit sign-magnitude, 15 fraction
// bits.
struct WordFormat {
    static constexpr int kMinBits = 2;
    static constexpr int kMaxBits = 64;
    static constexpr int kMinFractionBits = -64;
    static constexpr int kMaxFractionBits = 128;

    int bits = 16;
    int fractionBits = 15;
    WordCode code = WordCode::SignMagnitude;

    bool valid() const noexcept;
    // The default number of fraction bits, the most with which every level
    // stays below 1 in magnitude: bits, or bits - 1 for the codes with a sign.
    int defaultFractionBits() const noexcept;
    // The largest magnitude of a level >= 0 and of a level < 0:
    // sign-magnitude 2^(N-1)-1 both; two's complement and offset binary
    // 2^(N-1)-1 and 2^(N-1); unsigned 2^N-1 and 0.
    std::uint64_t maxPositiveMagnitude() const noexcept;
    std::uint64_t maxNegativeMagnitude() const noexcept;
    Level minLevel() const noexcept;
    Level maxLevel() const noexcept;
    // The N bits of a word in the low bits of a 64-bit integer.
    std::uint64_t wordMask() const noexcept;
    // The word of a level inside the range, in the low `bits` bits.
    std::uint64_t wordOf(Level level) const noexcept;
    // The level a word stands for; only the low `bits` bits are read.
    Level levelOf(std::uint64_t word) const noexcept;
    // The number of hexadecimal digits that hold a word: ceil(bits / 4).
    int hexDigits() const noexcept { return (bits + 3) / 4; }
    // The number of bytes that hold a word: ceil(bits / 8).
    int bytes() const noexcept { return (bits + 7) / 8; }
    // The bits of the narrowest two's-complement integer that holds every
    // level: bits, and one more for unsigned words (65 for 64-bit ones).
    int levelBits() const noexcept { return code == WordCode::Unsigned ? bits + 1 : bits; }
    bool isDefault() const noexcept {
        return bits == 16 && fractionBits == 15 && code == WordCode::SignMagnitude;
    }
    bool operator==(const WordFormat&) const = default;
};

// Every code, rounding mode and overflow rule, in the order above.
inline constexpr WordCode kWordCodes[] = {WordCode::SignMagnitude, WordCode::TwosComplement,
                                          WordCode::OffsetBinary, WordCode::Unsigned};
inline constexpr RoundingMode kRoundingModes[] = {
    RoundingMode::Round,    RoundingMode::Trunc,    RoundingMode::Convergent,
    RoundingMode::Nearest,  RoundingMode::Floor,    RoundingMode::Ceil,
    RoundingMode::HalfZero, RoundingMode::HalfDown, RoundingMode::HalfOdd};
inline constexpr OverflowMode kOverflowModes[] = {OverflowMode::Saturate, OverflowMode::Wrap,
                                                  OverflowMode::Error};

// The words' names as the command line spells them: "sm", "tc", "ob", "us";
// "round", "trunc", "convergent", "nearest", "floor", "ceil", "half-zero",
// "half-down", "half-odd"; "saturate", "wrap", "error". Parse* give nothing
// for any other text.
std::string_view CodeName(WordCode code) noexcept;
std::string_view RoundingModeName(RoundingMode mode) noexcept;
std::string_view OverflowModeName(OverflowMode mode) noexcept;
std::optional<WordCode> ParseCode(std::string_view text) noexcept;
std::optional<RoundingMode> ParseRoundingMode(std::string_view text) noexcept;
std::optional<OverflowMode> ParseOverflowMode(std::string_view text) noexcept;

// "sign-magnitude", "two's complement", "offset binary" or "unsigned".
std::string_view CodeDescription(WordCode code) noexcept;

// One line for file comments and reports, for instance
// "16-bit sign-magnitude words, 15 fraction bits, mode round, overflow saturate".
std::string DescribeQuantization(const WordFormat& format, RoundingMode mode,
                                 OverflowMode overflow);
// The same without mode and overflow: "16-bit sign-magnitude words, 15 fraction bits".
std::string DescribeWords(const WordFormat& format);

// The word of one value.
struct QuantizedValue {
    std::uint64_t word = 0;   // in the low `bits` bits, the others 0
    Level level;              // the level the word stands for
    bool overflowed = false;  // the rounded level lay outside the range
};

namespace detail {
// When a rounding mode takes a magnitude up to the next unit (see
// UpRuleOf in word_format.cpp).
struct UpRule {
    unsigned nearest = 1;     // 1: to the nearest unit, 0: directed
    unsigned tieUp = 0;       // by 2 * odd + negative
    unsigned directedUp = 0;  // by negative
};
}  // namespace detail

// Turns values into words of one format, exactly for every double:
// s = value * 2^F (exact: it only shifts the exponent, and where F < 0
// shifts a tiny value below the doubles, all that counts of it, that it is
// not 0, is kept); with T = floor(|s|)
// and f = |s| - T (both exact) the mode decides between the magnitudes T and
// T + 1 (ties are f == 0.5 exactly), and the level is the magnitude with the
// value's sign (-0.0 and negative values that round to 0 give level 0).
// A level outside the range overflows: Saturate gives the nearest end, Wrap
// keeps the low N bits of the two's-complement level (sign-magnitude: the
// magnitude modulo 2^(N-1), with the value's sign; unsigned: the level
// modulo 2^N), Error gives the nearest end too and the caller reports it.
// Infinities saturate in every mode and count as overflowed; a NaN gives
// level 0. Finite values of any size are exact, wrapped ones included (the
// reduction modulo the word's period is exact in double); no step needs
// more than 64-bit integers, whatever N.
//
// For the default format in modes Round and Trunc with Saturate, the words
// are those of EncodeWord (a test compares them on every level and tie).
class Quantizer {
  public:
    // `format` must be valid().
    Quantizer(const WordFormat& format, RoundingMode mode, OverflowMode overflow) noexcept;

    QuantizedValue operator()(double value) const noexcept;

    // The words of values[0], values[1], ... in words[0], words[1], ...,
    // each as operator() gives it, narrowed to `Word` (std::uint8_t,
    // std::uint16_t, std::uint32_t or std::uint64_t, at least N bits wide).
    // Stops at the first NaN and, with OverflowMode::Error, at the first
    // value that overflows, and returns its index (its word is not
    // written); returns `count` when there is none. Values whose scaled
    // magnitude lies below 2^53 and whose level is in range take a short
    // path without branches on the data, made for each mode.
    template <typename Word>
    std::size_t encode(const double* values, Word* words, std::size_t count) const noexcept;

    const WordFormat& format() const noexcept { return format_; }
    RoundingMode mode() const noexcept { return mode_; }
    OverflowMode overflow() const noexcept { return overflow_; }

  private:
    template <RoundingMode Mode, typename Word>
    std::size_t encodeIn(const double* values, Word* words, std::size_t count) const noexcept;
    std::uint64_t roundedMagnitude(double magnitude, bool negative) const noexcept;
    QuantizedValue overflowed(bool negative, std::uint64_t magnitude) const noexcept;

    WordFormat format_;
    RoundingMode mode_;
    OverflowMode overflow_;
    double scale_;       // 2^F
    double wrapPeriod_;  // the period of Wrap in value units: 2^(N-F), sm 2^(N-1-F)
    double roundedScaleFloor_;  // scaled magnitudes below it may have been rounded
    std::uint64_t maxPositive_;
    std::uint64_t maxNegative_;
    detail::UpRule up_;
};

}  // namespace veltral
