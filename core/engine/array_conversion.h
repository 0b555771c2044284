// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "words/limit_mode.h"
#include "words/quantization_report.h"
#include "words/word_arrays.h"
#include "words/word_format.h"

// Whole arrays on up to `threads` threads (std::thread; the calling thread
// is one of them): the functions of word_arrays.h, their arrays cut into
// blocks that depend on their length alone, so that every result is the same
// for any number of threads, and the same as the function's own. An error is
// the one that function throws, of the first place in array order (its index
// counted in the whole array); the words or values of other places may have
// been written then too.
namespace veltral {

// EncodeValues of word_arrays.h, on threads.
template <typename Word>
void EncodeValues(std::span<const double> values, std::span<Word> words, const WordFormat& format,
                  RoundingMode mode, OverflowMode overflow, int threads);

// EncodeLevels of word_arrays.h, on threads.
template <typename LevelInt>
void EncodeLevels(std::span<const double> values, std::span<LevelInt> levels,
                  const WordFormat& format, RoundingMode mode, OverflowMode overflow, int threads);

// WordsOfLevels of word_arrays.h, on threads.
template <typename LevelInt, typename Word>
void WordsOfLevels(std::span<const LevelInt> levels, std::span<Word> words,
                   const WordFormat& format, int threads);

// DecodeWords of word_arrays.h, on threads.
template <typename Word>
void DecodeWords(std::span<const Word> words, std::span<double> values, const WordFormat& format,
                 int threads);

// QuantizeValues of word_arrays.h, on threads.
void QuantizeValues(std::span<const double> values, std::span<double> quantized,
                    const WordFormat& format, RoundingMode mode, OverflowMode overflow,
                    int threads);

// ChooseFractionBits of word_arrays.h, on threads: the blocks' choosers
// merged in their order, the same choice as one pass.
std::optional<int> ChooseFractionBits(std::span<const double> values, const WordFormat& format,
                                      RoundingMode mode, int threads);

// ReportValues of word_arrays.h, on threads: the reports of the blocks
// merged in their order, exactly the report of one pass (its sums are exact).
QuantizationReport ReportValues(std::span<const double> values, const WordFormat& format,
                                RoundingMode mode, OverflowMode overflow, int threads);

// words[i] = the window's code word of values[i] in `mode` (EncodeWord), on
// threads; `words` must be as long as `values`.
void EncodeWindowWords(std::span<const double> values, LimitMode mode,
                       std::span<std::uint16_t> words, int threads);

}  // namespace veltral
