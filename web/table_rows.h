// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/response_comparison.h"
#include "page_options.h"
#include "sample_table.h"

namespace veltral::web {

// What the page shows of the loaded samples, made on request.

// The grid lines of samples first .. first+count-1 (those that exist), as
// veltral-convert -f grid writes them with LF: the row number from 1, the
// DEC text, "0x" and the hex digits, the binary digits, tab-separated. A
// sample that does not fit shows the nearest end of the range even where
// overflow is an error (writing the file then stops at it).
std::string GridRows(const SampleTable& table, std::uint64_t first, std::uint64_t count,
                     const PageWords& words);

// The word of one typed value `x` (read from `text`) as veltral-convert
// --value prints it: "0x" and the hex digits, a space, the binary digits.
// Throws SampleRangeError naming `text` when it does not fit where
// overflow is an error.
std::string ValueLine(double x, std::string_view text, const PageWords& words);

// --frac auto on the table's samples: the largest fraction bits with which
// none overflows (the least there are when even those leave one outside the
// range, as veltral-convert takes them then), whether they fit, and
// veltral-convert's note on it ("--frac auto: 13 fraction bits; largest
// magnitude 2.5 at sine.dat:7"), without the program's name.
struct FractionChoice {
    int fractionBits = WordFormat::kMinFractionBits;
    bool fits = false;
    std::string note;
};
FractionChoice ChooseFraction(const SampleTable& table, const PageWords& words);

// The magnitude responses of the samples taken as FIR taps and of the
// values of their words, on `points` points (kMinResponsePoints ..
// kMaxResponsePoints), as veltral-convert --response makes them. Throws
// std::invalid_argument for points out of range.
ResponseComparison ResponseOf(const SampleTable& table, const PageWords& words, std::size_t points);

// The plot's figures of samples first .. last-1 in `columns` columns of
// (nearly) equal numbers of samples, kPlotFigures a column: its least and
// greatest sample, least and greatest quantized value (the value of the
// sample's word), least and greatest error in LSB (level - sample * 2^F)
// of the samples that did not overflow (NaN when all did), and 1 when one
// overflowed, else 0. Samples beyond 1e300 in magnitude are held there. A
// column without samples gives NaNs.
inline constexpr std::size_t kPlotFigures = 7;
std::vector<double> PlotColumns(const SampleTable& table, std::uint64_t first, std::uint64_t last,
                                int columns, const PageWords& words);

}  // namespace veltral::web
