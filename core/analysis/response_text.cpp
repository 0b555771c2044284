// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "analysis/response_text.h"

#include <charconv>

#include "words/float_chars.h"

namespace veltral {

std::string FixedText(double value, int decimals) {
    // The largest level of a double, 20 log10(1.8e308), has 4 integer
    // digits; a frequency has 1.
    char text[64];
    const auto result =
        ToChars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string fixed(text, result.ptr);
    if (fixed.front() == '-' && fixed.find_first_not_of("-0.") == std::string::npos) {
        fixed.erase(0, 1);
    }
    return fixed;
}

std::string ResponseLine(const ResponseComparison& comparison, std::size_t k) {
    std::string line = FixedText(comparison.frequencies[k], 6);
    for (const double db :
         {comparison.valuesDb[k], comparison.quantizedDb[k], comparison.differenceDb[k]}) {
        line += '\t';
        line += FixedText(db, 4);
    }
    return line;
}

std::string ResponseFiguresText(const ResponseFigures& figures) {
    std::string text = "largest difference " + FixedText(figures.largestDifference.db, 4) +
                       " dB at f " + FixedText(figures.largestDifference.frequency, 6) + "; ";
    if (figures.stopbandFloor) {
        text += "stopband floor " + FixedText(figures.stopbandFloor->db, 4) + " dB at f " +
                FixedText(figures.stopbandFloor->frequency, 6);
    } else {
        text += "no stopband floor (no lobe below " + FixedText(kStopbandDb, 0) + " dB)";
    }
    return text;
}

}  // namespace veltral
