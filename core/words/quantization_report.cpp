// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/quantization_report.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "words/shown_token.h"
#include "words/wide_uint.h"

namespace veltral {
namespace {

// Below it, a scaled value and its error are taken as doubles; above it, in
// units of 2^kHugeUnit.
constexpr double kSquarable = 0x1p400;
constexpr double kSmallestNormal = 0x1p-1022;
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

// The base-10 logarithm of a sum > 0, however large.
double Log10Of(const ExactSum& sum) {
    const ExactSum::Split split = sum.split();
    return std::log10(split.mantissa) + split.exponent * std::log10(2.0);
}

// level - scaled in double, and whether that double is the difference
// exactly (TwoSum: the rounding error of the subtraction is zero).
bool ExactLevelError(Level level, double scaled, double& error) {
    if (level.magnitude >> 53 != 0) return false;
    const double a = SignedLevel(level);
    const double b = -scaled;
    const double x = a + b;
    const double z = x - a;
    error = x;
    return (a - (x - z)) + (b - z) == 0.0;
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
    if (word.overflowed) overflows_.add(line);
    // The sums take each sample's terms exactly: the scaled value, and the
    // error when a double holds it exactly, otherwise level - scaled term by term.
    const BinaryNumber exactScaled = BinaryNumber::OfDouble(value).scaled(format_.fractionBits);
    signalSquares_.addProduct(exactScaled, exactScaled);
    double error = 0;
    // Exact, or infinite beyond 2^1024, or (F < 0) rounded below the normal
    // doubles; the first alone is taken whole.
    const double scaled = value * scale_;
    const bool exact = std::fabs(scaled) >= kSmallestNormal || value == 0.0;
    if (exact && std::fabs(scaled) < kSquarable && ExactLevelError(word.level, scaled, error)) {
        const BinaryNumber exactError = BinaryNumber::OfDouble(error);
        errors_.add(exactError);
        errorSquares_.addProduct(exactError, exactError);
    } else {
        const BinaryNumber level =
            BinaryNumber::OfInteger(word.level.negative, word.level.magnitude);
        const BinaryNumber minusScaled = exactScaled.negated();
        errors_.add(level);
        errors_.add(minusScaled);
        errorSquares_.addProduct(level, level);
        errorSquares_.addProduct(level, minusScaled.scaled(1));
        errorSquares_.addProduct(exactScaled, exactScaled);
        if (std::fabs(scaled) < kSquarable) {
            error = LevelError(word.level, scaled);
        } else {
            // Exact: the value's exponent is far above any the shift could cut.
            const double hugeScaled = std::ldexp(value, format_.fractionBits - kHugeUnit);
            error =
                std::ldexp(std::ldexp(SignedLevel(word.level), -kHugeUnit) - hugeScaled, kHugeUnit);
        }
    }
    if (count_ == 1 || std::fabs(error) > std::fabs(maxError_)) {
        maxError_ = error;
        maxErrorLine_ = line;
        maxErrorToken_.assign(token.substr(0, kTokenTextKept));
    }
}

void QuantizationReport::merge(const QuantizationReport& later, std::size_t lineOffset) {
    if (later.count_ == 0) return;
    const bool first = count_ == 0;
    count_ += later.count_;
    overflows_.merge(later.overflows_, lineOffset);
    if (first || std::fabs(later.maxError_) > std::fabs(maxError_)) {
        maxError_ = later.maxError_;
        maxErrorLine_ = lineOffset + later.maxErrorLine_;
        maxErrorToken_ = later.maxErrorToken_;
    }
    errors_.add(later.errors_);
    errorSquares_.add(later.errorSquares_);
    signalSquares_.add(later.signalSquares_);
}

void QuantizationReport::setMaxErrorToken(std::string_view token) {
    maxErrorToken_.assign(token.substr(0, kTokenTextKept));
}

double QuantizationReport::meanError() const noexcept {
    if (count_ == 0) return 0.0;
    const ExactSum::Split sum = errors_.split();
    return std::ldexp(sum.mantissa / static_cast<double>(count_), sum.exponent);
}

double QuantizationReport::rmsError() const noexcept {
    if (count_ == 0) return 0.0;
    ExactSum::Split sum = errorSquares_.split();
    if (sum.exponent % 2 != 0) {  // an even exponent halves exactly under the root
        sum.mantissa *= 2;
        --sum.exponent;
    }
    return std::ldexp(std::sqrt(sum.mantissa / static_cast<double>(count_)), sum.exponent / 2);
}

double QuantizationReport::sqnrDb() const noexcept {
    if (errorSquares_.isZero()) return std::numeric_limits<double>::infinity();
    if (signalSquares_.isZero()) return -std::numeric_limits<double>::infinity();
    return 10 * (Log10Of(signalSquares_) - Log10Of(errorSquares_));
}

std::string QuantizationReport::text(std::string_view part) const {
    std::string out = "veltral-convert: quantization ";
    if (!part.empty()) {
        out += "of ";
        out += part;
        out += ' ';
    }
    out += "to " + DescribeQuantization(format_, mode_, overflow_) + "\n";
    out += "  samples: " + std::to_string(count_) + "\n";
    if (count_ == 0) return out;
    out += "  ";
    out += OverflowDone(overflow_);
    out += ": " + std::to_string(overflows_.count());
    const std::vector<std::size_t>& lines = overflows_.lines();
    if (!lines.empty()) {
        out += lines.size() == 1 ? " (line " : " (lines ";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) out += ", ";
            out += std::to_string(lines[i]);
        }
        if (overflows_.count() > lines.size()) out += ", ...";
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
