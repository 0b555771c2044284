// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "words/word_format.h"

namespace veltral {

// The samples whose level lay outside the word's range (QuantizedValue::
// overflowed): how many, and the lines of the first kListedLines of them.
// Tallies of parts of the samples merged in their order give the tally of
// them all, however the samples were split.
class OverflowTally {
  public:
    static constexpr std::size_t kListedLines = 5;

    // One more sample that overflowed, on line `line`. Out of line: it is
    // called from the engine's sample loops, on their rare path.
    void add(std::size_t line);
    // Takes in the tally of the samples that follow this one's, whose lines
    // were counted from `lineOffset` (line n there is line lineOffset + n here).
    void merge(const OverflowTally& later, std::size_t lineOffset);
    // Each listed line n replaced by lineOf(n): for samples counted by
    // their place in an array, the lines of the file they were read from.
    template <typename LineOf>
    void relabel(LineOf&& lineOf) {
        for (std::size_t& line : lines_) line = lineOf(line);
    }

    std::uint64_t count() const noexcept { return count_; }
    // The lines of the first kListedLines samples that overflowed, in order.
    const std::vector<std::size_t>& lines() const noexcept { return lines_; }

  private:
    std::uint64_t count_ = 0;
    std::vector<std::size_t> lines_;
};

// What overflow did to a sample: "wrapped" with OverflowMode::Wrap,
// "saturated" otherwise (with OverflowMode::Error no word is made).
std::string_view OverflowDone(OverflowMode overflow) noexcept;

// The line that tells of the samples that overflowed, out of `samples`:
//   16 of 32 samples saturated (the first on line 17)
//   1 of 32 samples wrapped (on line 3)
//   1 of 1 sample saturated (on line 1)
// "" when none did. Without the program's name and the line end.
std::string OverflowSummary(const OverflowTally& tally, std::uint64_t samples,
                            OverflowMode overflow);

}  // namespace veltral
