// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "words/exact_sum.h"
#include "words/overflow_tally.h"
#include "words/word_format.h"

namespace veltral {

// Figures on how far the words lie from the samples, gathered one sample at a
// time in constant memory. The error of a sample is (level - value * 2^F) in
// LSB (units of 2^-F): positive when the word stands for more than the value.
// The sums of the errors, of their squares and of the squared scaled values
// are exact (ExactSum), every term exact too, and rounded only when a figure
// is asked for, in double arithmetic (no long double needed): so the figures
// stay good whatever the count and however the errors cancel, even for the
// 2^1152 of the largest double in 128 fraction bits, and reports of parts of
// the samples merged in their order give the very same figures as one
// report of them all, however the samples were split. A figure beyond the
// range of a double comes out infinite.
class QuantizationReport {
  public:
    static constexpr std::size_t kListedLines = OverflowTally::kListedLines;

    QuantizationReport(const WordFormat& format, RoundingMode mode, OverflowMode overflow);

    // One sample of line `line` whose text is `token`, and its word. (Samples
    // of an array give their index as the line; see ReportValues.)
    void add(double value, const QuantizedValue& word, std::size_t line, std::string_view token);

    // Takes in the report of the samples that follow this one's, whose lines
    // were counted from `lineOffset` (so line n there is line lineOffset + n
    // here). Both must be of the same words.
    void merge(const QuantizationReport& later, std::size_t lineOffset);
    // Each line the report names (the listed overflows', the largest
    // error's) replaced by lineOf(line): for samples that came as an array,
    // the lines of the file they were read from (see setMaxErrorToken).
    template <typename LineOf>
    void relabel(LineOf&& lineOf) {
        overflows_.relabel(lineOf);
        if (count_ != 0) maxErrorLine_ = lineOf(maxErrorLine_);
    }

    std::uint64_t count() const noexcept { return count_; }
    // The samples that overflowed (saturated, or wrapped with OverflowMode::Wrap).
    const OverflowTally& overflows() const noexcept { return overflows_; }
    std::uint64_t overflowCount() const noexcept { return overflows_.count(); }
    // The lines of the first kListedLines samples that overflowed.
    const std::vector<std::size_t>& overflowLines() const noexcept { return overflows_.lines(); }
    // The error of largest magnitude (the first of equal ones), its line and text;
    // 0, 0 and "" without samples.
    double maxError() const noexcept { return maxError_; }
    std::size_t maxErrorLine() const noexcept { return maxErrorLine_; }
    const std::string& maxErrorToken() const noexcept { return maxErrorToken_; }
    // Names the sample of the largest error, for samples that came without
    // their text (its first kTokenTextKept bytes are kept).
    void setMaxErrorToken(std::string_view token);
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
    // Without samples only the heading and "samples: 0". With a `part` ("I",
    // "Q") the heading names it: "quantization of I to 16-bit ...".
    std::string text(std::string_view part = {}) const;

  private:
    WordFormat format_;
    RoundingMode mode_;
    OverflowMode overflow_;
    double scale_;
    std::uint64_t count_ = 0;
    OverflowTally overflows_;
    double maxError_ = 0;
    std::size_t maxErrorLine_ = 0;
    std::string maxErrorToken_;
    ExactSum errors_;
    ExactSum errorSquares_;
    ExactSum signalSquares_;
};

}  // namespace veltral
