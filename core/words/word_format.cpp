#include "words/word_format.h"

#include <cmath>

namespace veltral {
namespace {

// Beyond every range (the widest is 2^31 levels) and below 2^53, so that
// floor and the fraction stay exact and the magnitude fits in an int64.
constexpr double kBeyondEveryRange = 1099511627776.0;  // 2^40

template <typename Enum, std::size_t Count>
std::optional<Enum> FindName(std::string_view text, const std::string_view (&names)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (names[i] == text) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// In the order of the enumerators.
constexpr std::string_view kCodeNames[] = {"sm", "tc", "ob"};
constexpr std::string_view kRoundingNames[] = {"round",   "trunc", "convergent",
                                               "nearest", "floor", "ceil"};
constexpr std::string_view kOverflowNames[] = {"saturate", "wrap", "error"};

}  // namespace

bool WordFormat::valid() const noexcept {
    return bits >= 2 && bits <= 32 && fractionBits >= 0 && fractionBits <= bits - 1;
}

std::int64_t WordFormat::maxLevel() const noexcept { return (std::int64_t{1} << (bits - 1)) - 1; }

std::int64_t WordFormat::minLevel() const noexcept {
    return code == WordCode::SignMagnitude ? -maxLevel() : -maxLevel() - 1;
}

std::uint32_t WordFormat::WordOf(std::int64_t level) const noexcept {
    const std::uint64_t topBit = std::uint64_t{1} << (bits - 1);
    const std::uint64_t mask = (topBit << 1) - 1;
    switch (code) {
        case WordCode::SignMagnitude:
            return static_cast<std::uint32_t>(level >= 0
                                                  ? static_cast<std::uint64_t>(level)
                                                  : static_cast<std::uint64_t>(-level) | topBit);
        case WordCode::TwosComplement:
            return static_cast<std::uint32_t>(static_cast<std::uint64_t>(level) & mask);
        case WordCode::OffsetBinary:
            return static_cast<std::uint32_t>((static_cast<std::uint64_t>(level) & mask) ^ topBit);
    }
    return 0;
}

std::string_view CodeName(WordCode code) noexcept {
    return kCodeNames[static_cast<std::size_t>(code)];
}
std::string_view CodeDescription(WordCode code) noexcept {
    static constexpr std::string_view kTexts[] = {"sign-magnitude", "two's complement",
                                                  "offset binary"};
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

std::string DescribeQuantization(const WordFormat& format, RoundingMode mode,
                                 OverflowMode overflow) {
    std::string text = std::to_string(format.bits) + "-bit ";
    text += CodeDescription(format.code);
    text += " words, " + std::to_string(format.fractionBits);
    text += format.fractionBits == 1 ? " fraction bit" : " fraction bits";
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
      minLevel_(format.minLevel()),
      maxLevel_(format.maxLevel()) {}

// `magnitude` is |value| * 2^F, below 2^40.
std::int64_t Quantizer::RoundedMagnitude(double magnitude, bool negative) const noexcept {
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;  // exact: 0 <= fraction < 1
    const auto truncated = static_cast<std::int64_t>(whole);
    // Bitwise on purpose: the fraction is data, so branches on it mispredict.
    const bool above = fraction > 0.5;
    const bool half = fraction == 0.5;
    const bool some = fraction > 0.0;
    const bool odd = (truncated & 1) != 0;
    bool up = false;
    switch (mode_) {
        case RoundingMode::Round:
            up = above | half;
            break;
        case RoundingMode::Trunc:
            up = false;
            break;
        case RoundingMode::Convergent:
            up = above | (half & odd);
            break;
        case RoundingMode::Nearest:
            up = above | (half & !negative);
            break;
        case RoundingMode::Floor:
            up = negative & some;
            break;
        case RoundingMode::Ceil:
            up = !negative & some;
            break;
    }
    return truncated + (up ? 1 : 0);
}

QuantizedValue Quantizer::Overflowed(std::int64_t level) const noexcept {
    if (overflow_ == OverflowMode::Wrap) {
        if (format_.code == WordCode::SignMagnitude) {
            const std::int64_t magnitude = (level < 0 ? -level : level) & maxLevel_;
            level = level < 0 ? -magnitude : magnitude;
        } else {
            const std::int64_t period = std::int64_t{1} << format_.bits;
            level = ((level % period) + period) % period;
            if (level > maxLevel_) level -= period;
        }
    } else {
        level = level < minLevel_ ? minLevel_ : maxLevel_;
    }
    return {format_.WordOf(level), level, true};
}

QuantizedValue Quantizer::operator()(double value) const noexcept {
    if (std::isnan(value)) return {format_.WordOf(0), 0, false};
    const bool negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        const std::int64_t end = negative ? minLevel_ : maxLevel_;
        return {format_.WordOf(end), end, true};
    }
    bool reduced = false;
    if (overflow_ == OverflowMode::Wrap && magnitude >= wrapPeriod_) {
        // Whole periods change no bit of the wrapped word; fmod is exact.
        magnitude = std::fmod(magnitude, wrapPeriod_);
        reduced = true;
    }
    magnitude *= scale_;  // exact: a power of two (may reach infinity, caught below)
    if (!(magnitude < kBeyondEveryRange))
        return Overflowed(negative ? minLevel_ - 1 : maxLevel_ + 1);
    const std::int64_t rounded = RoundedMagnitude(magnitude, negative);
    const std::int64_t level = negative ? -rounded : rounded;
    if (level < minLevel_ || level > maxLevel_) return Overflowed(level);
    return {format_.WordOf(level), level, reduced};
}

}  // namespace veltral
