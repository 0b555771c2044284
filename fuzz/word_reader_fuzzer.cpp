// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Feeds arbitrary bytes to each of the twelve readers of word files, in
// every word, cut into pieces of any size, and for the files of words on
// lines also through the engine on several threads in small chunks, and the
// others through the engine reading their plain lines on several threads
// (from a file in memory, in small chunks): every
// answer must be the words of the file or a WordFileError whose message
// names the token as every message does, the same however the text comes,
// every word within N bits, and the engine's words, error and line the
// reader's.
//
// Input layout: byte 0 chooses the format (one of the twelve readable
// ones), byte 1 the word, byte 2 how the text is cut into the pieces that
// each read returns (0: whole). The rest is the file's text, in which FE c n
// stands for 64·n copies of the byte c.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/word_decoding.h"
#include "files/input_file.h"
#include "formats/format_table.h"
#include "formats/word_line_parser.h"
#include "formats/word_reader.h"
#include "fuzz_input.h"

namespace {

using veltral::fuzz::CheckShown;
using veltral::fuzz::Expand;
using veltral::fuzz::Fail;
using veltral::fuzz::PatternSource;

// What a reading gave: the words, and the error's line and message.
struct Outcome {
    std::vector<std::uint64_t> words;
    std::optional<std::size_t> line;
    std::string message;

    bool operator==(const Outcome&) const = default;
};

const veltral::WordFormat kWords[] = {
    {16, 15, veltral::WordCode::SignMagnitude},  {12, 11, veltral::WordCode::TwosComplement},
    {18, 17, veltral::WordCode::TwosComplement}, {8, 8, veltral::WordCode::Unsigned},
    {5, 4, veltral::WordCode::OffsetBinary},     {40, 39, veltral::WordCode::TwosComplement},
    {64, 63, veltral::WordCode::TwosComplement},
};

// A message shows its tokens as every message shows one: on one line, in
// UTF-8, no longer than two of them and the words around them.
void CheckMessage(std::string_view message, std::string_view file) {
    if (veltral::fuzz::ShownCharacters(message, file) > 2 * 67 + 120)
        Fail("message too long", file);
}

Outcome ReadAll(veltral::MemoryFormat format, const veltral::WordReadOptions& options,
                std::string_view file, unsigned pattern) {
    Outcome outcome;
    PatternSource source(file, pattern);
    const std::unique_ptr<veltral::WordReader> reader =
        veltral::MakeWordReader(format, source, options);
    try {
        std::uint64_t word = 0;
        while (reader->next(word)) {
            if ((word & ~options.word.wordMask()) != 0) Fail("a word wider than N bits", file);
            outcome.words.push_back(word);
        }
        if (reader->next(word)) Fail("a word after the end", file);
    } catch (const veltral::WordFileError& e) {
        outcome.line = e.line();
        outcome.message = e.what();
        CheckMessage(outcome.message, file);
        std::size_t lines = 1;
        for (const char c : file) lines += c == '\n' ? 1 : 0;
        if (e.line() == 0 || e.line() > lines) Fail("an error beyond the file's lines", file);
    }
    return outcome;
}

// The words the engine hands on, and its error.
class Capture : public veltral::ConversionSink {
  public:
    explicit Capture(Outcome& outcome) : outcome_(outcome) {}
    void words(std::span<const double>, std::span<const std::uint64_t> words) override {
        outcome_.words.insert(outcome_.words.end(), words.begin(), words.end());
    }

  private:
    Outcome& outcome_;
};

Outcome DecodeAll(veltral::MemoryFormat format, const veltral::WordFormat& word,
                  std::string_view file, unsigned pattern, int threads, std::size_t chunk) {
    Outcome outcome;
    PatternSource source(file, pattern);
    veltral::WordDecoding decoding;
    decoding.word = word;
    decoding.words = true;
    Capture capture(outcome);
    try {
        veltral::DecodeWordText(source, format, word, decoding, capture,
                                veltral::EngineOptions{threads, chunk}, pattern == 0);
    } catch (const veltral::WordFileError& e) {
        outcome.line = e.line();
        outcome.message = e.what();
    }
    return outcome;
}

// The same for a reader of a file (memory here) that takes its words in
// order, their plain lines read on the threads.
Outcome DecodeFile(veltral::MemoryFormat format, const veltral::WordReadOptions& options,
                   std::string_view file, int threads, std::size_t chunk) {
    Outcome outcome;
    const int fd = memfd_create("words", 0);
    if (fd < 0) Fail("no memory file", file);
    for (std::size_t at = 0; at < file.size();) {
        const ssize_t wrote = write(fd, file.data() + at, file.size() - at);
        if (wrote <= 0) Fail("the memory file not written", file);
        at += static_cast<std::size_t>(wrote);
    }
    lseek(fd, 0, SEEK_SET);
    {
        const veltral::InputFile text = veltral::InputFile::Borrowed(fd, "words");
        const std::unique_ptr<veltral::WordReader> reader =
            veltral::MakeWordReader(format, fd, "words", options);
        veltral::WordDecoding decoding;
        decoding.word = options.word;
        decoding.words = true;
        Capture capture(outcome);
        try {
            veltral::DecodeWordFile(*reader, decoding, capture,
                                    veltral::EngineOptions{threads, chunk}, &text);
        } catch (const veltral::WordFileError& e) {
            outcome.line = e.line();
            outcome.message = e.what();
        }
    }
    close(fd);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    std::vector<veltral::MemoryFormat> formats;
    for (const veltral::FormatRow& row : veltral::FormatRows()) {
        if (IsReadableFormat(row.format)) formats.push_back(row.format);
    }
    const veltral::MemoryFormat format = formats[data[0] % formats.size()];
    veltral::WordReadOptions options;
    options.word = kWords[data[1] % std::size(kWords)];
    options.byteOrder = data[1] & 0x80 ? veltral::ByteOrder::Big : veltral::ByteOrder::Little;
    const unsigned pattern = data[2];
    const std::string file =
        Expand(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));

    const Outcome whole = ReadAll(format, options, file, 0);
    if (pattern != 0 && !(ReadAll(format, options, file, pattern) == whole)) {
        Fail("pieces read otherwise", file);
    }
    if (!veltral::WordLineParser::Reads(format)) {
        for (const auto& [threads, chunk] : {std::pair{3, std::size_t{5}},
                                             {2, std::size_t{61}},
                                             {2, veltral::EngineOptions::kDefaultChunkBytes}}) {
            if (!(DecodeFile(format, options, file, threads, chunk) == whole)) {
                Fail("the engine read the file otherwise", file);
            }
        }
    }
    if (veltral::WordLineParser::Reads(format)) {
        for (const auto& [threads, chunk] : {std::pair{1, std::size_t{7}},
                                             {3, std::size_t{5}},
                                             {2, veltral::EngineOptions::kDefaultChunkBytes}}) {
            if (!(DecodeAll(format, options.word, file, pattern, threads, chunk) == whole)) {
                Fail("the engine read otherwise", file);
            }
        }
    }
    return 0;
}
