#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_options.h"
#include "engine/sample_conversion.h"
#include "formats/memory_formats.h"
#include "formats/word_reader.h"
#include "words/word_format.h"

namespace veltral {

// What a decoding makes of the words of a memory file.
struct WordDecoding {
    WordFormat word;  // the words' N, F and code
    // Line formats (IsLineFormat) written by the workers, each handed to the
    // sink as text of its own; grid and table show each word's value.
    std::vector<MemoryLayout> lines;
    // Hand the words themselves to the sink, in order, and with them their
    // values (WordValue) when `values` is set.
    bool words = false;
    bool values = false;
};

// Hands every word of `reader` to `sink` as ConvertSamples hands on samples:
// the reader takes the file in order (its syntax goes from one word to the
// next), blocks of its words are formatted on engine.threads threads, and
// the results reach the sink in file order, the same for any number of
// threads. Returns the number of words. A WordFileError (or FileError) of
// the reader comes out after every word before it has reached the sink;
// what the sink throws comes out too.
std::uint64_t DecodeWordFile(WordReader& reader, const WordDecoding& decoding, ConversionSink& sink,
                             const EngineOptions& engine);

}  // namespace veltral
