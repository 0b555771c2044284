#include "convert_command.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "words/decimal_separator.h"
#include "words/encoder.h"
#include "files/file_error.h"
#include "files/file_name.h"
#include "line_pipeline.h"
#include "words/number_text.h"
#include "files/output_file.h"
#include "progress_line.h"
#include "words/quantization_report.h"
#include "files/sample_reader.h"
#include "files/sample_spool.h"
#include "words/word_text.h"

namespace veltral::cli {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// A sample that stops the run, with its 1-based line: what() is the message.
class SampleError : public std::runtime_error {
  public:
    SampleError(const std::string& message, std::size_t line)
        : std::runtime_error(message), line_(line) {}
    std::size_t line() const noexcept { return line_; }

  private:
    std::size_t line_;
};

std::string ShortestText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string DoesNotFit(std::string_view token, const WordFormat& word) {
    const double unit = std::ldexp(1.0, -word.fractionBits);
    std::string text(1, '\'');
    text += token;
    text += "' does not fit in ";
    text += std::to_string(word.bits);
    text += "-bit ";
    text += CodeDescription(word.code);
    text += " words with ";
    text += std::to_string(word.fractionBits);
    text += " fraction bits (";
    text += ShortestText(static_cast<double>(word.minLevel()) * unit);
    text += " to ";
    text += ShortestText(static_cast<double>(word.maxLevel()) * unit);
    text += ')';
    return text;
}

// The window's word in rounding or truncation, by its own encoder: the
// default path, kept as fast as it ever was.
bool UsesWindowEncoder(const ConvertOptions& options) {
    return options.word.isDefault() &&
           (options.mode == RoundingMode::Round || options.mode == RoundingMode::Trunc) &&
           options.overflow == OverflowMode::Saturate && !options.stats;
}

LimitMode WindowMode(RoundingMode mode) {
    return mode == RoundingMode::Round ? LimitMode::Round : LimitMode::Trunc;
}

// The window's word by the window's own encoder.
struct WindowEncoder {
    LimitMode mode;
    std::uint32_t operator()(double value, std::string_view, std::size_t) const noexcept {
        return static_cast<std::uint32_t>(EncodeWord(value, mode));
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

    std::uint32_t operator()(double value, std::string_view token, std::size_t line) {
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

// Streams every sample of `reader` through emit(value, word), in file order.
// Throws TokenError for a token that is not a number.
template <typename Encode, typename Emit>
void ForEachWord(TokenReader& reader, Encode& encode, ProgressLine& progress, Emit&& emit) {
    std::string_view token;
    while (reader.next(token)) {
        double value = 0.0;
        if (ParseNumber(token, '.', value) != ParseStatus::Ok) {
            throw TokenError(std::string(token), reader.line());
        }
        emit(value, encode(value, token, reader.line()));
        progress.update(reader.bytesRead());
    }
}

// The window's word as a line of a result file: the default invocation's
// loop, with the encoder and the line format called directly.
void AppendWindowLine(std::string& out, MemoryFormat format, std::uint64_t row, double value,
                      int code, LineEnd eol) {
    switch (format) {
        case MemoryFormat::Hex:
            AppendHexLine(out, code, eol);
            break;
        case MemoryFormat::Bin:
            AppendBinLine(out, BinDigits(code), eol);
            break;
        case MemoryFormat::Table:
            AppendTableLine(out, value, code, BinDigits(code), eol);
            break;
        default:
            AppendGridLine(out, static_cast<std::size_t>(row), value, code, BinDigits(code), eol);
            break;
    }
}

bool IsResultLineFormat(MemoryFormat format) {
    return format == MemoryFormat::Grid || format == MemoryFormat::Hex ||
           format == MemoryFormat::Bin || format == MemoryFormat::Table;
}

// Text gathered in chunks and handed to an output file.
class ChunkedOutput {
  public:
    explicit ChunkedOutput(OutputFile& file) : file_(file) { text.reserve(kChunk + 512); }
    void flushIfFull() {
        if (text.size() >= kChunk) {
            file_.write(text);
            text.clear();
        }
    }
    void commit() {
        file_.write(text);
        text.clear();
        file_.commit();
    }

    std::string text;

  private:
    OutputFile& file_;
};

MemoryLayout LayoutFor(const ConvertOptions& options, MemoryFormat format) {
    MemoryLayout layout;
    layout.format = format;
    layout.word = options.word;
    layout.mode = options.mode;
    layout.overflow = options.overflow;
    layout.eol = options.eolGiven ? options.eol : DefaultLineEnd(format);
    layout.header = options.header;
    layout.arrayName = options.arrayName.empty() ? ArrayNameFor(options.input) : options.arrayName;
    layout.byteOrder = options.byteOrder;
    return layout;
}

// Where words wait when they cannot go straight to the output: beside the
// output file, or in $TMPDIR for standard output.
std::string SpoolFolder(const ConvertOptions& options) {
    if (!options.output.empty()) return FolderOf(options.output);
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// The words of every sample through `writer`: straight to the output, or
// by way of a spool when the header holds the count or standard output must
// stay empty until every value is known to fit.
template <typename Encode>
void WriteWords(TokenReader& reader, Encode& encode, ProgressLine& progress,
                const ConvertOptions& options, MemoryFileWriter& writer, ChunkedOutput& out) {
    const bool spooled =
        writer.needsCount() || (options.output.empty() && options.overflow == OverflowMode::Error);
    if (spooled) {
        std::uint64_t row = 0;
        SampleSpool spool(SpoolFolder(options), ShowsValues(options.format));
        ForEachWord(reader, encode, progress,
                    [&](double value, std::uint32_t word) { spool.append(value, word); });
        writer.begin(out.text, spool.count());
        spool.forEach([&](double value, std::uint32_t word) {
            writer.append(out.text, ++row, value, word);
            out.flushIfFull();
        });
    } else {
        writer.begin(out.text, 0);
        LinePipeline lines([&](std::uint64_t line, double value, std::uint32_t word) {
            writer.append(out.text, line, value, word);
            out.flushIfFull();
        });
        ForEachWord(reader, encode, progress,
                    [&](double value, std::uint32_t word) { lines.push(value, word); });
        lines.finish();
    }
    writer.finish(out.text);
}

void ConvertFile(const ConvertOptions& options, std::ostream& errors) {
    const bool fromStdin = options.input == "-";
    std::optional<InputFile> file;
    if (!fromStdin) file.emplace(options.input);
    TokenReader reader(fromStdin ? STDIN_FILENO : file->fd(), options.input);
    ProgressLine progress(errors, options.stderrIsTerminal, file ? file->size() : -1);
    OutputFile outFile =
        options.output.empty() ? OutputFile::StandardOutput() : OutputFile(options.output);
    ChunkedOutput out(outFile);
    const MemoryLayout layout = LayoutFor(options, options.format);
    const std::unique_ptr<MemoryFileWriter> writer = MakeMemoryFileWriter(layout);

    if (!UsesWindowEncoder(options)) {
        SampleEncoder encode(options);
        WriteWords(reader, encode, progress, options, *writer, out);
        out.commit();
        progress.finish();
        encode.printReport(errors);
        return;
    }
    WindowEncoder encode{WindowMode(options.mode)};
    if (IsResultLineFormat(options.format)) {  // the default invocation
        LinePipeline lines([&](std::uint64_t row, double value, std::uint32_t word) {
            AppendWindowLine(out.text, options.format, row, value, static_cast<int>(word),
                             layout.eol);
            out.flushIfFull();
        });
        ForEachWord(reader, encode, progress,
                    [&](double value, std::uint32_t word) { lines.push(value, word); });
        lines.finish();
    } else {
        WriteWords(reader, encode, progress, options, *writer, out);
    }
    out.commit();
}

// The three result files beside the sample file, written in one pass.
template <typename Encode>
void WriteAllWith(const ConvertOptions& options, Encode& encode, ProgressLine& progress,
                  TokenReader& reader) {
    const ResultKind kinds[] = {ResultKind::Hex, ResultKind::Bin, ResultKind::Table};
    const MemoryFormat formats[] = {MemoryFormat::Hex, MemoryFormat::Bin, MemoryFormat::Table};
    std::vector<OutputFile> files;
    for (ResultKind kind : kinds) files.emplace_back(DefaultResultName(options.input, kind));
    std::vector<ChunkedOutput> outs;
    std::vector<std::unique_ptr<MemoryFileWriter>> writers;
    ConvertOptions crlf = options;  // the result files' own line ends unless --eol
    crlf.eolGiven = true;
    if (!options.eolGiven) crlf.eol = LineEnd::CrLf;
    for (std::size_t i = 0; i < 3; ++i) {
        outs.emplace_back(files[i]);
        writers.push_back(MakeMemoryFileWriter(LayoutFor(crlf, formats[i])));
    }
    std::uint64_t row = 0;
    ForEachWord(reader, encode, progress, [&](double value, std::uint32_t word) {
        ++row;
        for (std::size_t i = 0; i < 3; ++i) {
            writers[i]->append(outs[i].text, row, value, word);
            outs[i].flushIfFull();
        }
    });
    for (ChunkedOutput& out : outs) out.commit();
}

void WriteAll(const ConvertOptions& options, std::ostream& errors) {
    InputFile file(options.input);
    TokenReader reader(file.fd(), options.input);
    ProgressLine progress(errors, options.stderrIsTerminal, file.size());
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

// One typed value, as the Value window converts it: "" and "-" give an empty
// line; for the window's word the value is limited to -1..1 first.
std::string ValueLine(const std::string& text, const ConvertOptions& options) {
    if (text.empty() || text == "-") return "";
    double x = StrToFloat(text);
    if (options.word.isDefault()) {
        if (x > 1.0) x = 1.0;
        if (!(x >= -1.0)) x = -1.0;
    }
    const std::uint32_t word = UsesWindowEncoder(options)
                                   ? WindowEncoder{WindowMode(options.mode)}(x, text, 0)
                                   : SampleEncoder(options)(x, text, 0);
    std::string line = "0x";
    AppendHexDigits(line, word, options.word.hexDigits());
    line += ' ';
    AppendBinaryDigits(line, word, options.word.bits);
    return line;
}

void ConvertValues(const ConvertOptions& options) {
    OutputFile out = OutputFile::StandardOutput();
    for (const std::string& text : options.values) {
        std::string line;
        try {
            line = ValueLine(text, options);
        } catch (...) {
            out.commit();  // the lines before the bad value stay printed
            throw;
        }
        out.write(line + "\n");
    }
    out.commit();
}

}  // namespace

int RunConvert(const ConvertOptions& options, std::ostream& errors) {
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
                ConvertValues(options);
                break;
        }
        return 0;
    } catch (const TokenError& e) {
        errors << "veltral-convert: " << options.input << ':' << e.line() << ": " << e.what()
               << '\n';
    } catch (const SampleError& e) {
        if (options.job == ConvertOptions::Job::Values) {
            errors << "veltral-convert: " << e.what() << '\n';
        } else {
            errors << "veltral-convert: " << options.input << ':' << e.line() << ": " << e.what()
                   << '\n';
        }
    } catch (const std::exception& e) {
        errors << "veltral-convert: " << e.what() << '\n';
    }
    return 1;
}

}  // namespace veltral::cli
