// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/overflow_tally.h"

namespace veltral {

void OverflowTally::add(std::size_t line) {
    ++count_;
    if (lines_.size() < kListedLines) lines_.push_back(line);
}

void OverflowTally::merge(const OverflowTally& later, std::size_t lineOffset) {
    count_ += later.count_;
    for (const std::size_t line : later.lines_) {
        if (lines_.size() < kListedLines) lines_.push_back(lineOffset + line);
    }
}

std::string_view OverflowDone(OverflowMode overflow) noexcept {
    return overflow == OverflowMode::Wrap ? "wrapped" : "saturated";
}

std::string OverflowSummary(const OverflowTally& tally, std::uint64_t samples,
                            OverflowMode overflow) {
    if (tally.count() == 0) return "";
    std::string text = std::to_string(tally.count()) + " of " + std::to_string(samples) +
                       (samples == 1 ? " sample " : " samples ");
    text += OverflowDone(overflow);
    if (!tally.lines().empty()) {
        text += tally.count() == 1 ? " (on line " : " (the first on line ";
        text += std::to_string(tally.lines().front()) + ")";
    }
    return text;
}

}  // namespace veltral
