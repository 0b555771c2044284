// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/engine_options.h"
#include "files/byte_source.h"
#include "formats/memory_formats.h"
#include "words/fraction_choice.h"
#include "words/overflow_tally.h"
#include "words/quantization_report.h"
#include "words/word_format.h"

namespace veltral {

// What a conversion of a sample file makes of its samples.
struct SampleConversion {
    // The words: the window's 16-bit word in Round or Trunc with Saturate
    // goes through the window's own encoder (EncodeWord), every other
    // through Quantizer; both give the same words there.
    WordFormat word;
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
    // Gather the quantization report.
    bool report = false;
    // Gather what chooses the fraction bits (FractionChooser); with it no
    // word is made and nothing is handed on.
    bool chooseFraction = false;
    // Line formats (IsLineFormat) written by the workers, each handed to the
    // sink as text of its own.
    std::vector<MemoryLayout> lines;
    // A memory file's words written by the workers (MemoryFileWriter::
    // putWord, after its begin()), handed to the sink as the text of output
    // 0; only without `lines`.
    const MemoryFileWriter* writer = nullptr;
    // Hand the words themselves to the sink, in order, and with them the
    // samples' values when `values` is set.
    bool words = false;
    bool values = false;
    // The decimal point of the sample file, and of the grid's DEC texts.
    char separator = '.';
    // Fill every chunk (a file) rather than hand on what a stream has
    // brought so far.
    bool fillChunks = true;
    // The samples are I/Q pairs, taken two at a time as I then Q: the report
    // (when asked for) of the I values and that of the Q values apart, and
    // an odd number of samples an UnpairedSampleError naming the last.
    bool pairs = false;
};

// Where a conversion's results go: on the thread that runs it, in file
// order, each call with the results of the samples after the last call's.
class ConversionSink {
  public:
    virtual ~ConversionSink() = default;
    // Whole lines of SampleConversion::lines[output], or the words' text of
    // its writer (output 0).
    virtual void text(std::size_t output, std::string_view text);
    // Words, and each sample's value (0.0 unless values were asked for).
    virtual void words(std::span<const double> values, std::span<const std::uint64_t> words);
    // The input has been read and converted up to `bytes`.
    virtual void progress(std::uint64_t bytes);
};

struct ConversionResult {
    std::uint64_t samples = 0;
    // The samples that overflowed, with or without the report (whose own
    // tally this then is).
    OverflowTally overflows;
    std::optional<QuantizationReport> report;        // when asked for; with pairs, the I values'
    std::optional<QuantizationReport> qReport;       // with pairs and a report, the Q values'
    std::optional<FractionChooser> fractionChooser;  // when asked for
};

// Converts every sample of `source`, a sample file's text read as
// TokenReader reads it, on engine.threads threads (see OrderedPipeline):
// chunks cut at whitespace are parsed, encoded and formatted side by side,
// and the results reach `sink` in file order, the same bytes and figures for
// any number of threads and any chunk size. The report's sums are exact, so
// it too is the same however the samples were split.
//
// Throws, on the calling thread, for the first fault in file order, after
// everything before it has reached the sink and nothing after it: TokenError
// for a token that is not a number or lies beyond a double, SampleRangeError
// for a level outside the range where overflow is an error (both with the
// token's line), FileError when reading fails, UnpairedSampleError for an
// odd number of samples in pairs (once they have all reached the sink); and
// what the sink throws.
// Memory stays bounded by the chunks in hand whatever the input.
ConversionResult ConvertSamples(ByteSource& source, const SampleConversion& conversion,
                                ConversionSink& sink, const EngineOptions& engine);

}  // namespace veltral
