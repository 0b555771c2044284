// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/conversion_table.h"

namespace veltral {

ConversionTable::ConversionTable(const std::vector<double>& samples)
    : values(samples.begin(), samples.end()), codes(samples.size(), 0) {}

void ConversionTable::FillTable(LimitMode mode) {
    codes.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        codes[i] = static_cast<std::uint16_t>(EncodeWord(values[i], mode));
    }
}

}  // namespace veltral
