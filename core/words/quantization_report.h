#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compensated_sum.h"
#include "word_format.h"

namespace veltral {

// Figures on how far the words lie from the samples, gathered one sample at a
// time in constant memory. The error of a sample is (level - value * 2^F) in
// LSB (units of 2^-F): positive when the word stands for more than the value.
// The sums are compensated (CompensatedSum), so the mean error stays good to
// far more than the decimals printed whatever the count and however the
// errors cancel, also where long double is only a double. Values whose
// scaled square a double could not sum (|value * 2^F| >= 2^400, up to the
// 2^1088 of the largest double in 64 fraction bits) are summed apart in units
// of 2^700 (their squares in units of 2^1400), so that no sum overflows; a
// figure beyond the range of a double comes out infinite.
class QuantizationReport {
  public:
    static constexpr std::size_t kListedLines = 5;

    QuantizationReport(const WordFormat& format, RoundingMode mode, OverflowMode overflow);

    // One sample of line `line` whose text is `token`, and its word. (Samples
    // of an array give their index as the line; see ReportValues.)
    void add(double value, const QuantizedValue& word, std::size_t line, std::string_view token);

    std::uint64_t count() const noexcept { return count_; }
    std::uint64_t overflowCount() const noexcept { return overflows_; }
    // The lines of the first kListedLines samples that overflowed.
    const std::vector<std::size_t>& overflowLines() const noexcept { return overflowLines_; }
    // The error of largest magnitude (the first of equal ones), its line and text;
    // 0, 0 and "" without samples.
    double maxError() const noexcept { return maxError_; }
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
    // Sums of errors, squared errors and squared scaled values.
    struct Sums {
        CompensatedSum error;
        CompensatedSum errorSquares;
        CompensatedSum signalSquares;
        void add(double e, double scaled) noexcept {
            error.add(e);
            errorSquares.add(e * e);
            signalSquares.add(scaled * scaled);
        }
    };

    WordFormat format_;
    RoundingMode mode_;
    OverflowMode overflow_;
    double scale_;
    std::uint64_t count_ = 0;
    std::uint64_t overflows_ = 0;
    std::vector<std::size_t> overflowLines_;
    double maxError_ = 0;
    std::size_t maxErrorLine_ = 0;
    std::string maxErrorToken_;
    Sums sums_;  // of the samples below 2^400
    Sums huge_;  // of the others, in units of 2^700
};

}  // namespace veltral
