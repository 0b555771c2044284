#include "words/quantization_report.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "words/shown_token.h"
#include "words/wide_uint.h"

namespace veltral {
namespace {

// Below it, the squares of scaled values sum in double without overflow, for
// any count; above it, scaled values are taken in units of 2^kHugeUnit.
constexpr double kSquarable = 0x1p400;
constexpr int kHugeUnit = 700;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Four decimals; exponent notation for the huge errors of absurd values.
std::string Lsb(double value) {
    return Format(std::fabs(value) < 1e12 ? "%.4f LSB" : "%.6e LSB", value);
}

double SignedLevel(Level level) {
    const auto magnitude = static_cast<double>(level.magnitude);
    return level.negative ? -magnitude : magnitude;
}

// level - scaled (finite), to the nearest double: exact operands and one
// rounding while the level has at most 53 bits; beyond, the integer parts
// are subtracted exactly in 128 bits first, so that a level near a scaled
// value of the same size cancels exactly (within one unit in the last place
// when the difference is beyond 2^64, where it never matters).
double LevelError(Level level, double scaled) {
    if (level.magnitude >> 53 == 0) return SignedLevel(level) - scaled;
    const double whole = std::trunc(scaled);
    // Beyond 2^127 the level, below 2^64, cannot cancel.
    if (std::fabs(whole) >= 0x1p127) return SignedLevel(level) - scaled;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(whole), &exponent);  // [0.5, 1) * 2^exponent
    const auto digits = static_cast<std::uint64_t>(std::ldexp(mantissa, 64));
    UInt128 wholeBits =
        exponent >= 64 ? UInt128(digits) << (exponent - 64) : UInt128(digits) >> (64 - exponent);
    if (whole < 0) wholeBits = UInt128(0) - wholeBits;
    UInt128 levelBits(level.magnitude);
    if (level.negative) levelBits = UInt128(0) - levelBits;
    UInt128 difference = levelBits - wholeBits;  // two's complement in 128 bits
    const bool negative = static_cast<std::uint64_t>(difference >> 127) != 0;
    if (negative) difference = UInt128(0) - difference;
    const double magnitude =
        std::ldexp(static_cast<double>(static_cast<std::uint64_t>(difference >> 64)), 64) +
        static_cast<double>(static_cast<std::uint64_t>(difference));
    return (negative ? -magnitude : magnitude) - (scaled - whole);
}

// x + huge * 2^(2 * kHugeUnit), as the base-10 logarithm; both >= 0.
double Log10OfSum(double x, double huge) {
    if (huge == 0) return std::log10(x);
    return std::log10(huge + std::ldexp(x, -2 * kHugeUnit)) + 2 * kHugeUnit * std::log10(2.0);
}

std::string Decibels(double db) {
    if (std::isinf(db)) return db > 0 ? "inf dB" : "-inf dB";
    return Format("%.2f dB", db);
}

}  // namespace

QuantizationReport::QuantizationReport(const WordFormat& format, RoundingMode mode,
                                       OverflowMode overflow)
    : format_(format),
      mode_(mode),
      overflow_(overflow),
      scale_(std::ldexp(1.0, format.fractionBits)) {}

void QuantizationReport::add(double value, const QuantizedValue& word, std::size_t line,
                             std::string_view token) {
    ++count_;
    if (word.overflowed) {
        ++overflows_;
        if (overflowLines_.size() < kListedLines) overflowLines_.push_back(line);
    }
    double error = 0;
    const double scaled = value * scale_;  // exact, or infinite beyond 2^1024
    if (std::fabs(scaled) < kSquarable) {
        error = LevelError(word.level, scaled);
        sums_.add(error, scaled);
    } else {
        // Exact: the value's exponent is far above any the shift could cut.
        const double hugeScaled = std::ldexp(value, format_.fractionBits - kHugeUnit);
        const double hugeError = std::ldexp(SignedLevel(word.level), -kHugeUnit) - hugeScaled;
        huge_.add(hugeError, hugeScaled);
        error = std::ldexp(hugeError, kHugeUnit);
    }
    if (count_ == 1 || std::fabs(error) > std::fabs(maxError_)) {
        maxError_ = error;
        maxErrorLine_ = line;
        maxErrorToken_.assign(token.substr(0, kTokenTextKept));
    }
}

double QuantizationReport::meanError() const noexcept {
    if (count_ == 0) return 0.0;
    const auto count = static_cast<double>(count_);
    return sums_.error.value() / count + std::ldexp(huge_.error.value() / count, kHugeUnit);
}

double QuantizationReport::rmsError() const noexcept {
    if (count_ == 0) return 0.0;
    const auto count = static_cast<double>(count_);
    const double squares = sums_.errorSquares.value();
    const double hugeSquares = huge_.errorSquares.value();
    if (hugeSquares == 0) return std::sqrt(squares / count);
    return std::ldexp(std::sqrt((hugeSquares + std::ldexp(squares, -2 * kHugeUnit)) / count),
                      kHugeUnit);
}

double QuantizationReport::sqnrDb() const noexcept {
    if (sums_.errorSquares.isZero() && huge_.errorSquares.isZero()) {
        return std::numeric_limits<double>::infinity();
    }
    if (sums_.signalSquares.isZero() && huge_.signalSquares.isZero()) {
        return -std::numeric_limits<double>::infinity();
    }
    const double signal = Log10OfSum(sums_.signalSquares.value(), huge_.signalSquares.value());
    const double noise = Log10OfSum(sums_.errorSquares.value(), huge_.errorSquares.value());
    return 10 * (signal - noise);
}

std::string QuantizationReport::text() const {
    std::string out = "veltral-convert: quantization to " +
                      DescribeQuantization(format_, mode_, overflow_) + "\n";
    out += "  samples: " + std::to_string(count_) + "\n";
    if (count_ == 0) return out;
    out += overflow_ == OverflowMode::Wrap ? "  wrapped: " : "  saturated: ";
    out += std::to_string(overflows_);
    if (!overflowLines_.empty()) {
        out += overflowLines_.size() == 1 ? " (line " : " (lines ";
        for (std::size_t i = 0; i < overflowLines_.size(); ++i) {
            if (i > 0) out += ", ";
            out += std::to_string(overflowLines_[i]);
        }
        if (overflows_ > overflowLines_.size()) out += ", ...";
        out += ')';
    }
    out += "\n";
    out += "  max error: " + Lsb(maxError()) + " at line " + std::to_string(maxErrorLine_) + " ('" +
           ShownToken(maxErrorToken_) + "')\n";
    out += "  mean error: " + Lsb(meanError()) + "\n";
    out += "  RMS error: " + Lsb(rmsError()) + "\n";
    out += "  SQNR: " + Decibels(sqnrDb()) + "\n";
    return out;
}

}  // namespace veltral
