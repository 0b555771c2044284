#include "words/quantization_report.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "words/shown_token.h"

namespace veltral {
namespace {

// Below it, squares and their sums over a block stay finite in double.
constexpr double kSquarable = 0x1p500;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Four decimals; exponent notation for the huge errors of absurd values.
std::string Lsb(double value) {
    return Format(std::fabs(value) < 1e12 ? "%.4f LSB" : "%.6e LSB", value);
}

long double WideLevel(Level level) {
    const auto magnitude = static_cast<long double>(level.magnitude);
    return level.negative ? -magnitude : magnitude;
}

// level - scaled: exact in double while the level has at most 53 bits (the
// two are then integers or lie within one unit of each other), in the wider
// long double beyond.
double LevelError(Level level, double scaled) {
    if (level.magnitude >> 53 == 0) {
        const auto magnitude = static_cast<double>(level.magnitude);
        return (level.negative ? -magnitude : magnitude) - scaled;
    }
    return static_cast<double>(WideLevel(level) - static_cast<long double>(scaled));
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
    const double scaled = value * scale_;  // exact, or infinite beyond 2^1024
    double error = 0;
    if (std::fabs(scaled) < kSquarable) {
        error = LevelError(word.level, scaled);
        blockError_ += error;
        blockErrorSquares_ += error * error;
        blockSignalSquares_ += scaled * scaled;
        if (++blockCount_ == kBlock) addBlock();
    } else {
        const long double wide = static_cast<long double>(value) * scale_;
        const long double wideError = WideLevel(word.level) - wide;
        gathered_.error += wideError;
        gathered_.errorSquares += wideError * wideError;
        gathered_.signalSquares += wide * wide;
        error = static_cast<double>(wideError);
    }
    if (count_ == 1 || std::fabs(error) > std::fabs(maxError_)) {
        maxError_ = error;
        maxErrorLine_ = line;
        maxErrorToken_.assign(token.substr(0, kTokenTextKept));
    }
}

void QuantizationReport::addBlock() noexcept {
    gathered_ = totals();
    blockError_ = blockErrorSquares_ = blockSignalSquares_ = 0;
    blockCount_ = 0;
}

QuantizationReport::Sums QuantizationReport::totals() const noexcept {
    return {gathered_.error + blockError_, gathered_.errorSquares + blockErrorSquares_,
            gathered_.signalSquares + blockSignalSquares_};
}

double QuantizationReport::meanError() const noexcept {
    if (count_ == 0) return 0.0;
    return static_cast<double>(totals().error / static_cast<long double>(count_));
}

double QuantizationReport::rmsError() const noexcept {
    if (count_ == 0) return 0.0;
    return static_cast<double>(std::sqrt(totals().errorSquares / static_cast<long double>(count_)));
}

double QuantizationReport::sqnrDb() const noexcept {
    const Sums sums = totals();
    const long double noise = sums.errorSquares;
    const long double signal = sums.signalSquares;
    if (noise == 0) return std::numeric_limits<double>::infinity();
    if (signal == 0) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(10 * std::log10(signal / noise));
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
