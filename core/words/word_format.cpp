// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/word_format.h"

#include <cmath>

#include "words/float_chars.h"

namespace veltral {
namespace {

// Beyond every range (the widest holds magnitudes below 2^64): below it,
// floor and the fraction are exact and the magnitude fits in 64 bits.
constexpr double kBeyondEveryRange = 18446744073709551616.0;  // 2^64
// A magnitude above 0 and far below half a unit: every mode rounds a value
// scaled below the smallest double as it rounds this one.
constexpr double kBelowEveryUnit = 0x1p-1000;

template <typename Enum, std::size_t Count>
std::optional<Enum> FindName(std::string_view text, const std::string_view (&names)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (names[i] == text) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// In the order of the enumerators.
constexpr std::string_view kCodeNames[] = {"sm", "tc", "ob", "us"};
constexpr std::string_view kRoundingNames[] = {"round", "trunc",     "convergent",
                                               "nearest", "floor",   "ceil",
                                               "half-zero", "half-down", "half-odd"};
constexpr std::string_view kOverflowNames[] = {"saturate", "wrap", "error"};

// When each mode takes the magnitude up to the next unit: the nearest
// modes above one half and at a tie by their rule (a table by the
// truncated magnitude's parity and the sign: bit 2 * odd + negative), the
// directed ones for any fraction by the sign (bit negative).
constexpr detail::UpRule UpRuleOf(RoundingMode mode) noexcept {
    constexpr unsigned kAlways = 0xF, kOdd = 0xC, kEven = 0x3, kPositive = 0x5, kNegative = 0xA;
    switch (mode) {
        case RoundingMode::Round:
            return {1, kAlways, 0};
        case RoundingMode::Convergent:
            return {1, kOdd, 0};
        case RoundingMode::Nearest:
            return {1, kPositive, 0};
        case RoundingMode::HalfZero:
            return {1, 0, 0};
        case RoundingMode::HalfDown:
            return {1, kNegative, 0};
        case RoundingMode::HalfOdd:
            return {1, kEven, 0};
        case RoundingMode::Trunc:
            return {0, 0, 0};
        case RoundingMode::Floor:
            return {0, 0, 0x2};  // negative values: down is a larger magnitude
        case RoundingMode::Ceil:
            return {0, 0, 0x1};
    }
    return {};
}

// 1 when the magnitude `truncated` + `fraction` (0 <= fraction < 1) of a
// value of sign `negative` goes up to the next unit by `rule`, else 0.
// Bitwise on purpose: the fraction is data, so branches on it mispredict.
// The table bits are picked with masks rather than shifts, so that with a
// rule known when compiling the picking folds away.
constexpr unsigned RoundsUp(const detail::UpRule& rule, double fraction, std::uint64_t truncated,
                            bool negative) noexcept {
    const unsigned above = fraction > 0.5;
    const unsigned half = fraction == 0.5;
    const unsigned some = fraction > 0.0;
    const unsigned odd = 0u - static_cast<unsigned>(truncated & 1);  // all ones when odd
    const unsigned sign = 0u - static_cast<unsigned>(negative);      // all ones when negative
    const unsigned tie0 = rule.tieUp & 1, tie1 = (rule.tieUp >> 1) & 1;
    const unsigned tie2 = (rule.tieUp >> 2) & 1, tie3 = (rule.tieUp >> 3) & 1;
    const unsigned tieUp =
        (odd & ((sign & tie3) | (~sign & tie2))) | (~odd & ((sign & tie1) | (~sign & tie0)));
    const unsigned directedUp = (sign & (rule.directedUp >> 1)) | (~sign & (rule.directedUp & 1));
    return ((rule.nearest & above) | (half & tieUp) | (some & directedUp)) & 1u;
}

}  // namespace

bool WordFormat::valid() const noexcept {
    return bits >= kMinBits && bits <= kMaxBits && fractionBits >= kMinFractionBits &&
           fractionBits <= kMaxFractionBits;
}

int WordFormat::defaultFractionBits() const noexcept {
    return code == WordCode::Unsigned ? bits : bits - 1;
}

std::uint64_t WordFormat::wordMask() const noexcept {
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

std::uint64_t WordFormat::maxPositiveMagnitude() const noexcept {
    return code == WordCode::Unsigned ? wordMask() : (std::uint64_t{1} << (bits - 1)) - 1;
}

std::uint64_t WordFormat::maxNegativeMagnitude() const noexcept {
    switch (code) {
        case WordCode::SignMagnitude:
            return (std::uint64_t{1} << (bits - 1)) - 1;
        case WordCode::TwosComplement:
        case WordCode::OffsetBinary:
            return std::uint64_t{1} << (bits - 1);
        case WordCode::Unsigned:
            break;
    }
    return 0;
}

Level WordFormat::minLevel() const noexcept {
    const std::uint64_t magnitude = maxNegativeMagnitude();
    return {magnitude != 0, magnitude};
}

Level WordFormat::maxLevel() const noexcept { return {false, maxPositiveMagnitude()}; }

std::uint64_t WordFormat::wordOf(Level level) const noexcept {
    const std::uint64_t topBit = std::uint64_t{1} << (bits - 1);
    const std::uint64_t twos =
        (level.negative ? std::uint64_t{0} - level.magnitude : level.magnitude) & wordMask();
    switch (code) {
        case WordCode::SignMagnitude:
            return level.negative ? level.magnitude | topBit : level.magnitude;
        case WordCode::TwosComplement:
            return twos;
        case WordCode::OffsetBinary:
            return twos ^ topBit;
        case WordCode::Unsigned:
            return level.magnitude;
    }
    return 0;
}

Level WordFormat::levelOf(std::uint64_t word) const noexcept {
    const std::uint64_t topBit = std::uint64_t{1} << (bits - 1);
    const std::uint64_t mask = wordMask();
    word &= mask;
    switch (code) {
        case WordCode::SignMagnitude:
            return {(word & topBit) != 0, word & ~topBit};
        case WordCode::OffsetBinary:
            word ^= topBit;
            [[fallthrough]];
        case WordCode::TwosComplement:
            if ((word & topBit) != 0) return {true, (std::uint64_t{0} - word) & mask};
            return {false, word};
        case WordCode::Unsigned:
            break;
    }
    return {false, word};
}

std::string_view CodeName(WordCode code) noexcept {
    return kCodeNames[static_cast<std::size_t>(code)];
}
std::string_view CodeDescription(WordCode code) noexcept {
    static constexpr std::string_view kTexts[] = {"sign-magnitude", "two's complement",
                                                  "offset binary", "unsigned"};
    return kTexts[static_cast<std::size_t>(code)];
}
std::string_view RoundingModeName(RoundingMode mode) noexcept {
    return kRoundingNames[static_cast<std::size_t>(mode)];
}
std::string_view OverflowModeName(OverflowMode mode) noexcept {
    return kOverflowNames[static_cast<std::size_t>(mode)];
}
std::optional<WordCode> ParseCode(std::string_view text) noexcept {
    return FindName<WordCode>(text, kCodeNames);
}
std::optional<RoundingMode> ParseRoundingMode(std::string_view text) noexcept {
    return FindName<RoundingMode>(text, kRoundingNames);
}
std::optional<OverflowMode> ParseOverflowMode(std::string_view text) noexcept {
    return FindName<OverflowMode>(text, kOverflowNames);
}

std::string DescribeWords(const WordFormat& format) {
    std::string text = std::to_string(format.bits) + "-bit ";
    text += CodeDescription(format.code);
    text += " words, " + std::to_string(format.fractionBits);
    text += format.fractionBits == 1 ? " fraction bit" : " fraction bits";
    return text;
}

std::string DescribeQuantization(const WordFormat& format, RoundingMode mode,
                                 OverflowMode overflow) {
    std::string text = DescribeWords(format);
    text += ", mode ";
    text += RoundingModeName(mode);
    text += ", overflow ";
    text += OverflowModeName(overflow);
    return text;
}

Quantizer::Quantizer(const WordFormat& format, RoundingMode mode, OverflowMode overflow) noexcept
    : format_(format),
      mode_(mode),
      overflow_(overflow),
      scale_(std::ldexp(1.0, format.fractionBits)),
      wrapPeriod_(std::ldexp(1.0, format.bits - format.fractionBits -
                                      (format.code == WordCode::SignMagnitude ? 1 : 0))),
      roundedScaleFloor_(format.fractionBits < 0 ? 0x1p-1022 : 0.0),
      maxPositive_(format.maxPositiveMagnitude()),
      maxNegative_(format.maxNegativeMagnitude()) {
    up_ = UpRuleOf(mode);
}

// `magnitude` is |value| * 2^F, below 2^64. A fraction can only be left
// below 2^53, so adding one never leaves 64 bits.
std::uint64_t Quantizer::roundedMagnitude(double magnitude, bool negative) const noexcept {
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;  // exact: 0 <= fraction < 1
    const auto truncated = static_cast<std::uint64_t>(whole);
    return truncated + RoundsUp(up_, fraction, truncated, negative);
}

// The level of a rounded magnitude (with the value's sign) that lies
// outside the range.
QuantizedValue Quantizer::overflowed(bool negative, std::uint64_t magnitude) const noexcept {
    Level level;
    if (overflow_ != OverflowMode::Wrap) {
        level = negative ? format_.minLevel() : format_.maxLevel();
    } else if (format_.code == WordCode::SignMagnitude) {
        magnitude &= maxPositive_;
        level = {negative && magnitude != 0, magnitude};
    } else {
        // The low N bits of the two's-complement level, read back in the code.
        const std::uint64_t bits =
            (negative ? std::uint64_t{0} - magnitude : magnitude) & format_.wordMask();
        const std::uint64_t topBit = std::uint64_t{1} << (format_.bits - 1);
        level = format_.levelOf(format_.code == WordCode::OffsetBinary ? bits ^ topBit : bits);
    }
    return {format_.wordOf(level), level, true};
}

QuantizedValue Quantizer::operator()(double value) const noexcept {
    if (std::isnan(value)) return {format_.wordOf({}), {}, false};
    const bool negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        const Level end = negative ? format_.minLevel() : format_.maxLevel();
        return {format_.wordOf(end), end, true};
    }
    bool reduced = false;
    if (overflow_ == OverflowMode::Wrap && magnitude >= wrapPeriod_) {
        // Whole periods change no bit of the wrapped word; fmod is exact.
        magnitude = std::fmod(magnitude, wrapPeriod_);
        reduced = true;
    }
    // Exact: a power of two (may reach infinity, caught below), but for
    // tiny values scaled down (F < 0), which keep only that they are not 0.
    const double scaled = magnitude * scale_;
    magnitude = scaled == 0.0 && magnitude != 0.0 ? kBelowEveryUnit : scaled;
    if (!(magnitude < kBeyondEveryRange)) return overflowed(negative, ~std::uint64_t{0});
    const std::uint64_t rounded = roundedMagnitude(magnitude, negative);
    if (rounded > (negative ? maxNegative_ : maxPositive_)) return overflowed(negative, rounded);
    const Level level{negative && rounded != 0, rounded};
    return {format_.wordOf(level), level, reduced};
}

// The short path of encode() in one code: a scaled magnitude below 2^53
// truncates exactly through a 64-bit integer and leaves an exact fraction;
// everything else (NaN, infinities, huge values, levels out of range, and
// so every wrapped value, and with F < 0 magnitudes scaled below the
// normal doubles, 0 included, which scaling may have rounded) goes through
// operator().
template <RoundingMode Mode, typename Word>
std::size_t Quantizer::encodeIn(const double* values, Word* words,
                                std::size_t count) const noexcept {
    constexpr double kShortPathLimit = 9007199254740992.0;  // 2^53
    constexpr detail::UpRule kUp = UpRuleOf(Mode);
    const std::uint64_t mask = format_.wordMask();
    const int topShift = format_.bits - 1;
    const bool signMagnitude = format_.code == WordCode::SignMagnitude;
    // Offset binary is two's complement with the top bit inverted.
    const std::uint64_t offset =
        format_.code == WordCode::OffsetBinary ? std::uint64_t{1} << topShift : 0;
    // By the sign: every choice below is arithmetic, since signs are data
    // and branches on them mispredict.
    const std::uint64_t limits[2] = {maxPositive_, maxNegative_};
    for (std::size_t i = 0; i < count; ++i) {
        const double value = values[i];
        const std::uint64_t sign = BitCast<std::uint64_t>(value) >> 63;
        const double scaled = std::fabs(value) * scale_;    // exact: a power of two
        // False for a NaN; the floor is 0 for F >= 0, where scaling is exact.
        const bool inShortPath = (scaled < kShortPathLimit) & !(scaled < roundedScaleFloor_);
        // Held below the limit, so the conversion is defined for every value.
        const double held = inShortPath ? scaled : 0.0;
        const auto truncated = static_cast<std::uint64_t>(static_cast<std::int64_t>(held));
        const double fraction = held - static_cast<double>(truncated);  // exact
        const std::uint64_t rounded = truncated + RoundsUp(kUp, fraction, truncated, sign != 0);
        if (!inShortPath | (rounded > limits[sign])) [[unlikely]] {
            if (std::isnan(value)) return i;
            const QuantizedValue q = (*this)(value);
            if (q.overflowed && overflow_ == OverflowMode::Error) return i;
            words[i] = static_cast<Word>(q.word);
            continue;
        }
        // Two's complement: the magnitude negated when the sign is set (an
        // unsigned word gets here with a sign only for level 0).
        const std::uint64_t twos = (((rounded ^ (std::uint64_t{0} - sign)) + sign) & mask) ^ offset;
        const std::uint64_t withSignBit =
            rounded | ((sign & static_cast<std::uint64_t>(rounded != 0)) << topShift);
        words[i] = static_cast<Word>(signMagnitude ? withSignBit : twos);
    }
    return count;
}

template <typename Word>
std::size_t Quantizer::encode(const double* values, Word* words, std::size_t count) const noexcept {
    switch (mode_) {
        case RoundingMode::Round:
            return encodeIn<RoundingMode::Round>(values, words, count);
        case RoundingMode::Trunc:
            return encodeIn<RoundingMode::Trunc>(values, words, count);
        case RoundingMode::Convergent:
            return encodeIn<RoundingMode::Convergent>(values, words, count);
        case RoundingMode::Nearest:
            return encodeIn<RoundingMode::Nearest>(values, words, count);
        case RoundingMode::Floor:
            return encodeIn<RoundingMode::Floor>(values, words, count);
        case RoundingMode::Ceil:
            return encodeIn<RoundingMode::Ceil>(values, words, count);
        case RoundingMode::HalfZero:
            return encodeIn<RoundingMode::HalfZero>(values, words, count);
        case RoundingMode::HalfDown:
            return encodeIn<RoundingMode::HalfDown>(values, words, count);
        case RoundingMode::HalfOdd:
            break;
    }
    return encodeIn<RoundingMode::HalfOdd>(values, words, count);
}

template std::size_t Quantizer::encode(const double*, std::uint8_t*, std::size_t) const noexcept;
template std::size_t Quantizer::encode(const double*, std::uint16_t*, std::size_t) const noexcept;
template std::size_t Quantizer::encode(const double*, std::uint32_t*, std::size_t) const noexcept;
template std::size_t Quantizer::encode(const double*, std::uint64_t*, std::size_t) const noexcept;

}  // namespace veltral
