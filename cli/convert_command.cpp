#include "convert_command.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "decode_command.h"
#include "files/descriptor.h"
#include "files/file_error.h"
#include "files/input_copy.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/sample_reader.h"
#include "formats/result_files.h"
#include "formats/word_lines.h"
#include "formats/word_reader.h"
#include "progress_line.h"
#include "word_output.h"
#include "words/decimal_separator.h"
#include "words/encoder.h"
#include "words/fraction_choice.h"
#include "words/number_text.h"
#include "words/quantization_report.h"
#include "files/signal_cleanup.h"
#include "words/shown_token.h"
#include "words/typed_value.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral::cli {
namespace {

// A sample that stops the run, with its 1-based line: what() is the message.
class SampleError : public std::runtime_error {
  public:
    SampleError(const std::string& message, std::size_t line)
        : std::runtime_error(message), line_(line) {}
    std::size_t line() const noexcept { return line_; }

  private:
    std::size_t line_;
};

std::string DoesNotFit(std::string_view token, const WordFormat& word) {
    std::string text(1, '\'');
    text += ShownToken(token);
    text += "' does not fit in ";
    text += WordRangeText(word);
    return text;
}

// The window's word in rounding or truncation, by its own encoder: the
// default path, kept as fast as it ever was.
bool UsesWindowEncoder(const ConvertOptions& options) {
    return options.word.isDefault() && !options.autoFraction &&
           (options.mode == RoundingMode::Round || options.mode == RoundingMode::Trunc) &&
           options.overflow == OverflowMode::Saturate && !options.stats;
}

LimitMode WindowMode(RoundingMode mode) {
    return mode == RoundingMode::Round ? LimitMode::Round : LimitMode::Trunc;
}

// The window's word by the window's own encoder.
struct WindowEncoder {
    LimitMode mode;
    std::uint64_t operator()(double value, std::string_view, std::size_t) const noexcept {
        return static_cast<std::uint64_t>(EncodeWord(value, mode));
    }
};

// Any word by the general quantizer, stopping at a value that does not fit
// when overflow is an error, and feeding the report when there is one.
class SampleEncoder {
  public:
    explicit SampleEncoder(const ConvertOptions& options)
        : quantizer_(options.word, options.mode, options.overflow) {
        if (options.stats) report_.emplace(options.word, options.mode, options.overflow);
    }

    std::uint64_t operator()(double value, std::string_view token, std::size_t line) {
        const QuantizedValue q = quantizer_(value);
        if (q.overflowed && quantizer_.overflow() == OverflowMode::Error) {
            throw SampleError(DoesNotFit(token, quantizer_.format()), line);
        }
        if (report_) report_->add(value, q, line, token);
        return q.word;
    }

    void printReport(std::ostream& errors) const {
        if (report_) errors << report_->text();
    }

  private:
    Quantizer quantizer_;
    std::optional<QuantizationReport> report_;
};

// Calls sample(value, token, line) for every sample of `reader`, in file
// order. Throws TokenError for a token that is not a number.
template <typename Sample>
void ForEachSample(TokenReader& reader, ProgressLine& progress, Sample&& sample) {
    double value = 0.0;
    while (reader.next(value)) {
        sample(value, reader.token(), reader.line());
        progress.update(reader.bytesRead());
    }
}

// Streams every sample of `reader` through emit(value, word).
template <typename Encode, typename Emit>
void ForEachWord(TokenReader& reader, Encode& encode, ProgressLine& progress, Emit&& emit) {
    ForEachSample(reader, progress, [&](double value, std::string_view token, std::size_t line) {
        emit(value, encode(value, token, line));
    });
}

// The samples to convert: a named file, or standard input; one that is read
// twice (--frac auto) is first copied when it cannot seek.
class SampleInput {
  public:
    SampleInput(const ConvertOptions& options, bool twice) : name_(options.input) {
        if (options.input != "-") file_.emplace(options.input);
        fd_ = file_ ? file_->fd() : StandardInputDescriptor();
        size_ = file_ ? file_->size() : -1;
        if (twice && size_ < 0) {
            copy_.emplace(fd_, name_, SpoolFolder(options));
            fd_ = copy_->fd();
            size_ = static_cast<std::int64_t>(copy_->size());
        }
    }
    int fd() const noexcept { return fd_; }
    std::int64_t size() const noexcept { return size_; }
    void rewind() const { RewindInput(fd_, name_); }
    // The samples' bytes from where the input stands.
    InputFile source() const { return InputFile::Borrowed(fd_, name_); }

  private:
    std::string name_;
    std::optional<InputFile> file_;
    std::optional<InputCopy> copy_;
    int fd_ = -1;
    std::int64_t size_ = -1;
};

// --frac auto: reads every sample once, chooses the fraction bits, says so
// on standard error and rewinds the input for the conversion.
void ChooseFraction(ConvertOptions& options, const SampleInput& input, std::ostream& errors) {
    FractionChooser chooser;
    {
        InputFile source = input.source();
        TokenReader reader(source);
        ProgressLine progress(errors, options.stderrIsTerminal, input.size());
        ForEachSample(reader, progress, [&](double value, std::string_view, std::size_t line) {
            chooser.add(value, line);
        });
    }
    const std::optional<int> chosen = chooser.choose(options.word, options.mode);
    options.word.fractionBits = chosen.value_or(0);
    std::string note = "veltral-convert: --frac auto: " +
                       std::to_string(options.word.fractionBits) +
                       (options.word.fractionBits == 1 ? " fraction bit" : " fraction bits");
    if (chooser.largestMagnitudeLine() == 0) {
        note += "; no samples";
    } else {
        note += "; largest magnitude " + ShortestText(chooser.largestMagnitude()) + " at " +
                options.input + ":" + std::to_string(chooser.largestMagnitudeLine());
        if (!chosen) note += " does not fit";
    }
    errors << note << '\n';
    input.rewind();
}

void ConvertFile(ConvertOptions options, std::ostream& errors) {
    const SampleInput input(options, options.autoFraction);
    if (options.autoFraction) ChooseFraction(options, input, errors);
    InputFile source = input.source();
    TokenReader reader(source);
    ProgressLine progress(errors, options.stderrIsTerminal, input.size());
    OutputFile outFile =
        options.output.empty() ? OutputFile::StandardOutput() : OutputFile(options.output);
    ChunkedOutput out(outFile);
    const MemoryLayout layout = LayoutFor(options, options.format);
    const std::unique_ptr<MemoryFileWriter> writer = MakeMemoryFileWriter(layout);
    const auto samples = [&](auto& encode) {
        return [&](auto&& emit) { ForEachWord(reader, encode, progress, emit); };
    };

    if (!UsesWindowEncoder(options)) {
        SampleEncoder encode(options);
        WriteWords(samples(encode), options, *writer, out);
        out.commit();
        progress.finish();
        encode.printReport(errors);
        return;
    }
    WindowEncoder encode{WindowMode(options.mode)};
    if (IsLineFormat(options.format)) {  // the default invocation: each line at once
        writer->begin(out.text, 0);      // memh and memb: the --header line
        LinePipeline lines([&](std::uint64_t row, double value, std::uint64_t word) {
            AppendWordLine(out.text, options.format, row, value, word, options.word, layout.eol);
            out.flushIfFull();
        });
        ForEachWord(reader, encode, progress,
                    [&](double value, std::uint64_t word) { lines.push(value, word); });
        lines.finish();
    } else {
        WriteWords(samples(encode), options, *writer, out);
    }
    out.commit();
}

// The three result files beside the sample file, written in one pass.
template <typename Encode>
void WriteAllWith(const ConvertOptions& options, Encode& encode, ProgressLine& progress,
                  TokenReader& reader) {
    const ResultKind kinds[] = {ResultKind::Hex, ResultKind::Bin, ResultKind::Table};
    std::vector<OutputFile> files;
    for (ResultKind kind : kinds) files.emplace_back(DefaultResultName(options.input, kind));
    std::vector<ChunkedOutput> outs;
    std::vector<std::unique_ptr<MemoryFileWriter>> writers;
    ConvertOptions crlf = options;  // the result files' own line ends unless --eol
    crlf.eolGiven = true;
    if (!options.eolGiven) crlf.eol = LineEnd::CrLf;
    for (std::size_t i = 0; i < 3; ++i) {
        outs.emplace_back(files[i]);
        writers.push_back(MakeMemoryFileWriter(LayoutFor(crlf, ResultFormat(kinds[i]))));
    }
    std::uint64_t row = 0;
    ForEachWord(reader, encode, progress, [&](double value, std::uint64_t word) {
        ++row;
        for (std::size_t i = 0; i < 3; ++i) {
            writers[i]->append(outs[i].text, row, value, word);
            outs[i].flushIfFull();
        }
    });
    // All three files or none.
    for (ChunkedOutput& out : outs) out.flush();
    CommitTogether(files);
}

void WriteAll(ConvertOptions options, std::ostream& errors) {
    const SampleInput input(options, options.autoFraction);
    if (options.autoFraction) ChooseFraction(options, input, errors);
    InputFile source = input.source();
    TokenReader reader(source);
    ProgressLine progress(errors, options.stderrIsTerminal, input.size());
    if (UsesWindowEncoder(options)) {
        WindowEncoder encode{WindowMode(options.mode)};
        WriteAllWith(options, encode, progress, reader);
        return;
    }
    SampleEncoder encode(options);
    WriteAllWith(options, encode, progress, reader);
    progress.finish();
    encode.printReport(errors);
}

// One typed value, as the Value window converts it (TypedValue): no value
// gives an empty line; for the window's word the value is limited to -1..1.
std::string ValueLine(const std::string& text, const ConvertOptions& options) {
    const std::optional<double> x = TypedValue(text, options.word.isDefault());
    if (!x) return "";
    const std::uint64_t word = UsesWindowEncoder(options)
                                   ? WindowEncoder{WindowMode(options.mode)}(*x, text, 0)
                                   : SampleEncoder(options)(*x, text, 0);
    std::string line = "0x";
    AppendHexDigits(line, word, options.word.hexDigits());
    line += ' ';
    AppendBinaryDigits(line, word, options.word.bits);
    return line;
}

}  // namespace

void PrintLines(const std::vector<std::string>& texts,
                const std::function<std::string(const std::string&)>& lineOf) {
    OutputFile out = OutputFile::StandardOutput();
    for (const std::string& text : texts) {
        std::string line;
        try {
            line = lineOf(text);
        } catch (...) {
            out.commit();  // the lines before the bad one stay printed
            throw;
        }
        out.write(line + "\n");
    }
    out.commit();
}

int RunConvert(const ConvertOptions& options, std::ostream& errors) {
    RemoveTemporariesOnSignals();
    SetDecimalSeparator('.');
    try {
        switch (options.job) {
            case ConvertOptions::Job::ConvertFile:
                ConvertFile(options, errors);
                break;
            case ConvertOptions::Job::All:
                WriteAll(options, errors);
                break;
            case ConvertOptions::Job::Values:
                PrintLines(options.values,
                           [&](const std::string& text) { return ValueLine(text, options); });
                break;
            case ConvertOptions::Job::DecodeFile:
                DecodeFile(options, errors);
                break;
            case ConvertOptions::Job::DecodeValues:
                DecodeValues(options);
                break;
        }
        return 0;
    } catch (const TokenError& e) {
        errors << "veltral-convert: " << LineMessage(options.input, e.line(), e.what()) << '\n';
    } catch (const WordFileError& e) {
        errors << "veltral-convert: " << LineMessage(options.input, e.line(), e.what()) << '\n';
    } catch (const SampleError& e) {
        if (options.job == ConvertOptions::Job::Values) {
            errors << "veltral-convert: " << e.what() << '\n';
        } else {
            errors << "veltral-convert: " << LineMessage(options.input, e.line(), e.what()) << '\n';
        }
    } catch (const std::exception& e) {
        errors << "veltral-convert: " << e.what() << '\n';
    }
    return 1;
}

}  // namespace veltral::cli
