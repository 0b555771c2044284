// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "decode_command.h"

#include <optional>
#include <stdexcept>

#include "convert_command.h"
#include "engine/stream_prefetch.h"
#include "engine/word_decoding.h"
#include "files/descriptor.h"
#include "files/input_copy.h"
#include "files/input_file.h"
#include "formats/word_line_parser.h"
#include "formats/word_reader.h"
#include "progress_line.h"
#include "word_output.h"
#include "words/shown_token.h"
#include "words/word_digits.h"
#include "words/word_value.h"

namespace veltral::cli {
namespace {

// Packed I/Q pairs, read as words of 2N bits: each handed on as its I word
// and its Q word, with their values, to the output, which packs them again
// or writes the pairs.
class UnpackedPairs : public ConversionSink {
  public:
    UnpackedPairs(WordOutput& output, const WordFormat& element)
        : output_(output), element_(element) {}

    void words(std::span<const double>, std::span<const std::uint64_t> words) override {
        values_.clear();
        elements_.clear();
        for (const std::uint64_t pair : words) {
            for (const std::uint64_t word :
                 {PairI(pair, element_.bits), PairQ(pair, element_.bits)}) {
                elements_.push_back(word);
                values_.push_back(WordValue(word, element_));
            }
        }
        output_.words(values_, elements_);
    }
    void progress(std::uint64_t bytes) override { output_.progress(bytes); }

  private:
    WordOutput& output_;
    WordFormat element_;
    std::vector<double> values_;
    std::vector<std::uint64_t> elements_;
};

}  // namespace

void DecodeFile(const ConvertPlan& plan, std::ostream& errors) {
    std::optional<InputFile> file;
    if (plan.input != "-") file.emplace(plan.input);
    const int fd = file ? file->fd() : StandardInputDescriptor();
    const bool isFile = (file ? file->size() : FileSizeFromItsStart(fd)) >= 0;
    // Words on lines are read on the engine's threads, so that a file's can
    // be counted ahead quickly.
    const bool onThreads = WordLineParser::Reads(plan.inputFormat);
    // A file opened by name is read from its start: its chunks may be read
    // at their offsets.
    const InputFile* const placed = file && isFile ? &*file : nullptr;
    ProgressLine progress(errors, plan.progress, file ? file->size() : -1);
    OutputFile outFile =
        plan.output.file.empty() ? OutputFile::StandardOutput() : OutputFile(plan.output.file);
    WordOutput output(plan.output, plan.spoolFolder, outFile, progress, plan.engine,
                      isFile && onThreads ? WordCount::Ahead : WordCount::AsTheyCome);
    // Packed pairs are read as words of 2N bits, and handed on unpacked;
    // levels hold a pair a line, packed or not, and are read as they stand.
    const bool packed =
        plan.complex == ComplexLayout::Packed && plan.inputFormat != MemoryFormat::Levels;
    const WordFormat stored = packed ? PackedWord(plan.word) : plan.word;
    UnpackedPairs unpacked(output, plan.word);
    ConversionSink& sink = packed ? static_cast<ConversionSink&>(unpacked) : output;
    WordDecoding decoding;
    decoding.word = stored;
    decoding.valueFields = packed ? 2 : 1;  // a packed table or csv shows I and Q
    if (packed) {
        decoding.words = true;
    } else {
        output.askFor(decoding);
    }
    EngineOptions engine = plan.engine;
    std::uint64_t words = 0;
    if (onThreads) {
        if (output.needsCount()) {
            // The header holds the count: a reading of its own first.
            InputFile counted = InputFile::Borrowed(fd, plan.input);
            WordDecoding count;
            count.word = stored;
            count.valueFields = decoding.valueFields;
            ConversionSink none;
            output.setCount(DecodeWordText(counted, plan.inputFormat, stored, count, none, engine,
                                           true, placed));
            RewindInput(fd, plan.input);
        }
        // Read on the engine's threads; a stream read on several is read
        // ahead on a thread of its own, which a fault can stop at once
        // (StreamPrefetch).
        std::unique_ptr<ByteSource> source;
        if (!isFile && engine.threads > 1) {
            source = std::make_unique<StreamPrefetch>(fd, plan.input);
        } else {
            source = std::make_unique<InputFile>(InputFile::Borrowed(fd, plan.input));
        }
        output.begin();
        try {
            words = DecodeWordText(*source, plan.inputFormat, stored, decoding, sink, engine,
                                   isFile, placed);
        } catch (...) {
            output.keepWritten();
            throw;
        }
    } else {
        WordReadOptions read;
        read.word = stored;
        read.byteOrder = plan.inputByteOrder;
        read.valueFields = decoding.valueFields;
        const std::unique_ptr<WordReader> reader =
            MakeWordReader(plan.inputFormat, fd, plan.input, read);
        // The reader reads ahead of the workers; from a pipe it would wait
        // there for more after a fault, until the pipe's writer goes on: so
        // a stream is decoded on one thread, and a fault told as soon as it
        // is read.
        if (!isFile) engine.threads = 1;
        // A file's plain lines of words are read on the threads too.
        const InputFile text = InputFile::Borrowed(fd, plan.input);
        output.begin();
        try {
            words = DecodeWordFile(*reader, decoding, sink, engine, isFile ? &text : nullptr);
        } catch (...) {
            output.keepWritten();
            throw;
        }
    }
    if (plan.complex != ComplexLayout::None && !packed && words % 2 != 0) {
        output.keepWritten();
        throw std::runtime_error(plan.input + ": " + std::to_string(words) +
                                 " words of I/Q pairs: the last, an I, has no Q");
    }
    output.finish(words);
    progress.finish();
}

void DecodeValues(const ConvertPlan& plan) {
    PrintLines(plan.values, [&](const std::string& text) {
        std::optional<std::uint64_t> word;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            word = ParseWordDigits(std::string_view(text).substr(2), plan.word, Radix::Hex);
        } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
            word = ParseWordDigits(std::string_view(text).substr(2), plan.word, Radix::Bin);
        }
        if (!word) {
            throw std::runtime_error("'" + ShownToken(text) + "' is not a " +
                                     std::to_string(plan.word.bits) + "-bit word");
        }
        return ExactValueText(plan.word.levelOf(*word), plan.word.fractionBits);
    });
}

}  // namespace veltral::cli
