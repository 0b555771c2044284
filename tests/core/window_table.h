// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/array_conversion.h"
#include "words/conversion_table.h"
#include "words/limit_mode.h"
#include "words/sample_array.h"

namespace veltral::testing {

// The window's table of `values` with their code words in `mode`, encoded
// as the window encodes them (EncodeWindowWords, on `threads`).
inline ConversionTable WindowTable(const std::vector<double>& values, LimitMode mode,
                                   int threads = 1) {
    SampleArray<double> samples(values.begin(), values.end());
    SampleArray<std::uint16_t> words(values.size());
    EncodeWindowWords(samples, mode, words, threads);
    return ConversionTable(std::move(samples), std::move(words));
}

}  // namespace veltral::testing
