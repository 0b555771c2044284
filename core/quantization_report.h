#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "word_format.h"

namespace veltral {

// Figures on how far the words lie from the samples, gathered one sample at a
// time in constant memory. The error of a sample is (level - value * 2^F) in
// LSB (units of 2^-F): positive when the word stands for more than the value.
// Sums are compensated and kept in long double, so every figure is good to
// far more than the two decimals printed.
class QuantizationReport {
  public:
    static constexpr std::size_t kListedLines = 5;

    QuantizationReport(const WordFormat& format, RoundingMode mode, OverflowMode overflow);

    // One sample of line `line` whose text is `token`, and its word.
    void add(double value, const QuantizedValue& word, std::size_t line, std::string_view token);

    std::uint64_t count() const noexcept { return count_; }
    std::uint64_t overflowCount() const noexcept { return overflows_; }
    // The lines of the first kListedLines samples that overflowed.
    const std::vector<std::size_t>& overflowLines() const noexcept { return overflowLines_; }
    // The error of largest magnitude (the first of equal ones), its line and text;
    // 0, 0 and "" without samples.
    double maxError() const noexcept { return static_cast<double>(maxError_); }
    std::size_t maxErrorLine() const noexcept { return maxErrorLine_; }
    const std::string& maxErrorToken() const noexcept { return maxErrorToken_; }
    // Mean error (the bias) and root mean square error in LSB; 0 without samples.
    double meanError() const noexcept;
    double rmsError() const noexcept;
    // 10 log10(sum of (value * 2^F)^2 / sum of error^2): +infinity when every
    // error is 0, -infinity when every value is 0 but some error is not.
    double sqnrDb() const noexcept;

    // The report as printed after a conversion: a heading naming the words,
    // then one figure per line, LF line ends:
    //   veltral-convert: quantization to 16-bit sign-magnitude words, ...
    //     samples: 4
    //     saturated: 1 (line 3)          ("wrapped" with OverflowMode::Wrap)
    //     max error: -0.5000 LSB at line 2 ('0.25')
    //     mean error: 0.1250 LSB
    //     RMS error: 0.3536 LSB
    //     SQNR: 12.34 dB                  ("inf dB" when every error is 0)
    // Without samples only the heading and "samples: 0".
    std::string text() const;

  private:
    // Neumaier's compensated sum.
    struct Sum {
        long double total = 0;
        long double compensation = 0;
        void add(long double x) noexcept;
        long double value() const noexcept { return total + compensation; }
    };

    WordFormat format_;
    RoundingMode mode_;
    OverflowMode overflow_;
    long double scale_;
    std::uint64_t count_ = 0;
    std::uint64_t overflows_ = 0;
    std::vector<std::size_t> overflowLines_;
    long double maxError_ = 0;
    std::size_t maxErrorLine_ = 0;
    std::string maxErrorToken_;
    Sum error_;
    Sum errorSquares_;
    Sum signalSquares_;
};

}  // namespace veltral
