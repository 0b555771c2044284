// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "words/sample_array.h"

namespace veltral {

// Every loaded sample with its code word: 10 bytes a sample, all that
// cannot be made again at once. The texts (DEC, HEX, BIN) are made from
// these when they are shown or written. The window's FillTable encodes the
// values into the codes (EncodeWindowWords): then for every i below
// count(), codes[i] is the code word of values[i] in the window's mode.
struct ConversionTable {
    SampleArray<double> values;        // in file order
    SampleArray<std::uint16_t> codes;  // 0x0000..0xFFFF

    ConversionTable() = default;
    // Samples already encoded, as many codes as values.
    ConversionTable(SampleArray<double> samples, SampleArray<std::uint16_t> words) noexcept
        : values(std::move(samples)), codes(std::move(words)) {}

    std::size_t count() const noexcept { return values.size(); }
};

}  // namespace veltral
