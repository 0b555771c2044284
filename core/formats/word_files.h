// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/memory_formats.h"

namespace veltral {

// Writes `words` as the memory file of `layout` to `path`, atomically (see
// OutputFile). Word is any of the 8-, 16-, 32- and 64-bit integer types,
// signed or unsigned; every word must lie in 0 .. 2^N-1. `values` are the
// samples that grid and table show beside the words: none (each word's own
// value is shown) or one for each word. Throws WordRangeError for the first
// word outside the range, std::invalid_argument for a count of values that
// differs and NotANumberError for the first NaN of `values`, all before
// anything is written; FileError when writing fails. On failure an existing
// file of that name is left untouched.
template <typename Word>
void WriteWordFile(const std::string& path, const MemoryLayout& layout, std::span<const Word> words,
                   std::span<const double> values = {});

// The same for 64-bit words, which lets a braced list or vector be passed.
inline void WriteWordFile(const std::string& path, const MemoryLayout& layout,
                          std::span<const std::uint64_t> words,
                          std::span<const double> values = {}) {
    WriteWordFile<std::uint64_t>(path, layout, words, values);
}

}  // namespace veltral
