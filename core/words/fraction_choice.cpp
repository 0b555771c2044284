// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/fraction_choice.h"

#include <cmath>

namespace veltral {

void FractionChooser::add(double value, std::size_t line) noexcept {
    if (std::isnan(value)) return;
    if (!any_ || value < lowest_) lowest_ = value;
    if (!any_ || value > highest_) highest_ = value;
    const double magnitude = std::fabs(value);
    if (!any_ || magnitude > largestMagnitude_) {
        largestMagnitude_ = magnitude;
        largestLine_ = line;
    }
    any_ = true;
}

void FractionChooser::merge(const FractionChooser& later, std::size_t lineOffset) noexcept {
    if (!later.any_) return;
    if (!any_ || later.lowest_ < lowest_) lowest_ = later.lowest_;
    if (!any_ || later.highest_ > highest_) highest_ = later.highest_;
    if (!any_ || later.largestMagnitude_ > largestMagnitude_) {
        largestMagnitude_ = later.largestMagnitude_;
        largestLine_ = lineOffset + later.largestLine_;
    }
    any_ = true;
}

std::optional<int> FractionChooser::choose(const WordFormat& format,
                                           RoundingMode mode) const noexcept {
    // Zeros fit every F: nothing to choose by.
    if (!any_ || (lowest_ == 0.0 && highest_ == 0.0)) return format.defaultFractionBits();
    WordFormat candidate = format;
    for (int f = WordFormat::kMaxFractionBits; f >= WordFormat::kMinFractionBits; --f) {
        candidate.fractionBits = f;
        const Quantizer quantize(candidate, mode, OverflowMode::Error);
        if (!quantize(lowest_).overflowed && !quantize(highest_).overflowed) return f;
    }
    return std::nullopt;
}

}  // namespace veltral
