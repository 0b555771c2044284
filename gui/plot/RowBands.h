// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The largest magnitude of a value that is drawn.
inline constexpr double kPlotLimit = 1e300;

// What the plot draws of some rows next to each other: one row, or the rows
// of one pixel column. The row numbers are first + 1 to last + 1.
struct RowBand {
    std::size_t first = 0;  // the index of its first sample
    std::size_t last = 0;   // and of its last one
    // The smallest and largest sample, each within +-kPlotLimit.
    double sampleLow = 0, sampleHigh = 0;
    // The smallest and largest value the rows' code words stand for: the
    // magnitude (bits 14..0) times 2^-15, negative when bit 15 is set
    // (0x8000 gives 0).
    double quantizedLow = 0, quantizedHigh = 0;
    // The smallest and largest error in LSB (units of 2^-15), quantized
    // minus sample, of the rows that do not saturate; +inf and -inf when all
    // of them do.
    double errorLow = 0, errorHigh = 0;
    // Whether a row saturates: its sample's magnitude is 1 or more, which
    // the words hold as 32767 LSB.
    bool saturated = false;

    bool hasError() const { return errorLow <= errorHigh; }
    bool operator==(const RowBand&) const = default;
};

// The bands of the `count` samples from index `first` on (`values[i]` and
// its code word `codes[i]`) for a plot `columns` pixels wide (below 1 counts
// as 1): one for each row when there are at most `columns` of them, each
// row a pixel wide or more; otherwise one for each pixel column c, which
// takes the rows first + floor(c * count / columns) up to, not including,
// first + floor((c + 1) * count / columns). The columns are shared out
// among up to `threads` threads (the same bands for any number).
// `first + count` must not exceed either span.
std::vector<RowBand> ReduceRows(std::span<const double> values,
                                std::span<const std::uint16_t> codes, std::size_t first,
                                std::size_t count, int columns, int threads = 1);
