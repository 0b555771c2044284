// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>

#include "analysis/response_comparison.h"

namespace veltral {

// The texts of a comparison of responses, as veltral-convert --response
// writes them.

// `value` with `decimals` decimals, correctly rounded ("%.*f"), but "-inf"
// and "inf" for the infinities and no "-" before a text of zeros alone
// (-0.00001 with 4 decimals is "0.0000").
std::string FixedText(double value, int decimals);

// Line k of `comparison`, without its line end: the frequency with 6
// decimals, then the values' level, the quantized level and their
// difference in dB with 4 each, separated by tabs:
// "0.250000\t-6.0206\t-6.0210\t-0.0004".
std::string ResponseLine(const ResponseComparison& comparison, std::size_t k);

// The figures in one line, without its line end: "largest difference
// -0.0123 dB at f 0.312500; stopband floor -85.6012 dB at f 0.401367", or
// "...; no stopband floor (no lobe below -20 dB)".
std::string ResponseFiguresText(const ResponseFigures& figures);

}  // namespace veltral
