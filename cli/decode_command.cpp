// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "decode_command.h"

#include <optional>
#include <stdexcept>

#include "convert_command.h"
#include "engine/stream_prefetch.h"
#include "engine/word_decoding.h"
#include "files/descriptor.h"
#include "files/input_file.h"
#include "formats/word_line_parser.h"
#include "formats/word_reader.h"
#include "progress_line.h"
#include "word_output.h"
#include "words/shown_token.h"
#include "words/word_digits.h"
#include "words/word_value.h"

namespace veltral::cli {

void DecodeFile(const ConvertOptions& options, std::ostream& errors) {
    std::optional<InputFile> file;
    if (options.input != "-") file.emplace(options.input);
    const int fd = file ? file->fd() : StandardInputDescriptor();
    const bool isFile = RegularFileSize(fd) >= 0;
    ProgressLine progress(errors, options.stderrIsTerminal, file ? file->size() : -1);
    OutputFile outFile =
        options.output.empty() ? OutputFile::StandardOutput() : OutputFile(options.output);
    WordOutput output(options, outFile, progress);
    WordDecoding decoding;
    decoding.word = options.word;
    output.askFor(decoding);
    EngineOptions engine = EngineFor(options);
    if (WordLineParser::Reads(options.inputFormat)) {
        // Read on the engine's threads; a stream read on several is read
        // ahead on a thread of its own, which a fault can stop at once
        // (StreamPrefetch).
        std::unique_ptr<ByteSource> source;
        if (!isFile && engine.threads > 1) {
            source = std::make_unique<StreamPrefetch>(fd, options.input);
        } else {
            source = std::make_unique<InputFile>(InputFile::Borrowed(fd, options.input));
        }
        output.begin();
        DecodeWordText(*source, options.inputFormat, options.word, decoding, output, engine,
                       isFile);
    } else {
        WordReadOptions read;
        read.word = options.word;
        read.byteOrder = options.byteOrder;
        const std::unique_ptr<WordReader> reader =
            MakeWordReader(options.inputFormat, fd, options.input, read);
        // The reader reads ahead of the workers; from a pipe it would wait
        // there for more after a fault, until the pipe's writer goes on: so
        // a stream is decoded on one thread, and a fault told as soon as it
        // is read.
        if (!isFile) engine.threads = 1;
        output.begin();
        DecodeWordFile(*reader, decoding, output, engine);
    }
    output.finish();
    progress.finish();
}

void DecodeValues(const ConvertOptions& options) {
    PrintLines(options.values, [&](const std::string& text) {
        std::optional<std::uint64_t> word;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            word = ParseWordDigits(std::string_view(text).substr(2), options.word, Radix::Hex);
        } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
            word = ParseWordDigits(std::string_view(text).substr(2), options.word, Radix::Bin);
        }
        if (!word) {
            throw std::runtime_error("'" + ShownToken(text) + "' is not a " +
                                     std::to_string(options.word.bits) + "-bit word");
        }
        return ExactValueText(options.word.levelOf(*word), options.word.fractionBits);
    });
}

}  // namespace veltral::cli
