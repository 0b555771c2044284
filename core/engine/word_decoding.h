// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_options.h"
#include "engine/sample_conversion.h"
#include "files/byte_source.h"
#include "files/input_file.h"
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
    // A memory file's words written by the workers, as its writer writes
    // them apart (MemoryFileWriter::writesApart, after its begin()), handed
    // to the sink as the text of output 0; only without `lines`.
    const MemoryFileWriter* writer = nullptr;
    // Hand the words themselves to the sink, in order, and with them their
    // values (WordValue) when `values` is set.
    bool words = false;
    bool values = false;
    // table: the value fields before each line's word (2 for a table of
    // packed I/Q pairs, which shows I and Q).
    int valueFields = 1;
};

// Hands every word of `reader` to `sink` as ConvertSamples hands on samples:
// the reader takes the file in order (its syntax goes from one word to the
// next), blocks of its words are formatted on engine.threads threads, and
// the results reach the sink in file order, the same for any number of
// threads and any chunk size. With `file`, the regular file the reader
// reads from its start, and more than one thread, the plain lines of a
// list (WordReader::listLines) are read on the threads too, in chunks of
// engine.chunkBytes cut at line ends; the first line that is not plain and
// all after it are read by a reader that goes on from there
// (WordReader::resumeAt). Returns the number of words. A WordFileError (or
// FileError) of the reader comes out after every word before it has reached
// the sink, and std::length_error for more words than the writer's format
// holds; what the sink throws comes out too.
std::uint64_t DecodeWordFile(WordReader& reader, const WordDecoding& decoding, ConversionSink& sink,
                             const EngineOptions& engine, const InputFile* file = nullptr);

// The same for the text of a file of words on lines (hex, memh, bin, memb
// or table: WordLineParser::Reads), read as MakeWordReader reads it, with
// the parsing spread too: chunks cut at line ends (WordChunkReader) are read
// and formatted side by side on engine.threads threads, each from where the
// text before it leaves the syntax (a chunk that the one before leaves
// inside a comment or a token is first read through on the reading thread,
// to learn where the next one starts). The same bytes for any number of
// threads and any chunk size. `fillChunks` false for a stream. A fault is
// the WordFileError of the reader, with its line in the file, the first in
// file order, after every word before it has reached the sink and none
// after it; FileError when reading fails; std::length_error as
// DecodeWordFile; and what the sink throws. With `file`, the regular file
// that `source` reads from its start, more than one thread and a format
// whose lines end at their line feeds (WordLineParser::restsAtLineFeeds:
// the table), the chunks after the first that end at a line feed are read
// by the workers at their offsets (PlacedWordChunks), not by the one
// reading in turn; std::runtime_error when the file no longer holds a
// chunk's bytes then.
std::uint64_t DecodeWordText(ByteSource& source, MemoryFormat format, const WordFormat& word,
                             const WordDecoding& decoding, ConversionSink& sink,
                             const EngineOptions& engine, bool fillChunks = true,
                             const InputFile* file = nullptr);

}  // namespace veltral
