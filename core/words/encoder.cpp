#include "words/encoder.h"

#include <cmath>

#include "words/word_text.h"

namespace veltral {
namespace {

constexpr double kUnitsPerOne = 32768.0;  // 1 / 2^-15

// |value| limited to kMagnitudeLimit; NaN is mapped to 0 so that no caller
// can ever reach an undefined float-to-int conversion.
double LimitedMagnitude(double value) {
    if (std::isnan(value)) return 0.0;
    const double m = std::fabs(value);
    return m >= 1.0 ? kMagnitudeLimit : m;
}

int WithSign(double value, int magnitude) { return value < 0.0 ? -magnitude : magnitude; }

}  // namespace

int TruncCode(double value) noexcept {
    // m * 32768 only shifts the exponent, so it is exact; floor is exact too.
    const double units = LimitedMagnitude(value) * kUnitsPerOne;
    return WithSign(value, static_cast<int>(std::floor(units)));
}

int RoundCode(double value) noexcept {
    const double units = LimitedMagnitude(value) * kUnitsPerOne;
    const double whole = std::floor(units);
    const double fraction = units - whole;  // exact: removes the leading digits
    int magnitude = static_cast<int>(whole) + (fraction >= 0.5 ? 1 : 0);
    if (magnitude > kMaxMagnitude) magnitude = kMaxMagnitude;
    return WithSign(value, magnitude);
}

int EncodeMagnitude(double value, LimitMode mode) noexcept {
    return mode == LimitMode::Round ? RoundCode(value) : TruncCode(value);
}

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
