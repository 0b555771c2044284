#include "convert_command.h"

#include <unistd.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "decimal_separator.h"
#include "encoder.h"
#include "file_error.h"
#include "number_text.h"
#include "output_file.h"
#include "sample_reader.h"

namespace veltral::cli {
namespace {

constexpr std::size_t kChunk = 1 << 16;

LineEnd EffectiveEol(const ConvertOptions& options) {
    if (options.eolGiven) return options.eol;
    return options.format == OutputFormat::Grid ? LineEnd::Lf : LineEnd::CrLf;
}

void AppendLine(std::string& out, OutputFormat format, std::size_t row, double value,
                LimitMode mode, LineEnd eol) {
    const int code = EncodeWord(value, mode);
    switch (format) {
        case OutputFormat::Hex: AppendHexLine(out, code, eol); break;
        case OutputFormat::Bin: AppendBinLine(out, BinDigits(code), eol); break;
        case OutputFormat::Table: AppendTableLine(out, value, code, BinDigits(code), eol); break;
        case OutputFormat::Grid: AppendGridLine(out, row, value, code, BinDigits(code), eol); break;
    }
}

// Streams the samples of `reader` through `emit(row, value)`, one at a time.
template <typename Emit>
void ForEachSample(TokenReader& reader, Emit&& emit) {
    std::string_view token;
    std::size_t row = 0;
    while (reader.next(token)) {
        double value = 0.0;
        if (ParseNumber(token, '.', value) != ParseStatus::Ok) {
            throw TokenError(std::string(token), reader.line());
        }
        emit(++row, value);
    }
}

void ConvertFile(const ConvertOptions& options) {
    const bool fromStdin = options.input == "-";
    std::optional<InputFile> file;
    if (!fromStdin) file.emplace(options.input);
    TokenReader reader(fromStdin ? STDIN_FILENO : file->fd(), options.input);
    OutputFile out =
        options.output.empty() ? OutputFile::StandardOutput() : OutputFile(options.output);
    const LineEnd eol = EffectiveEol(options);
    std::string chunk;
    chunk.reserve(kChunk + 512);
    ForEachSample(reader, [&](std::size_t row, double value) {
        AppendLine(chunk, options.format, row, value, options.mode, eol);
        if (chunk.size() >= kChunk) {
            out.write(chunk);
            chunk.clear();
        }
    });
    out.write(chunk);
    out.commit();
}

// The three result files beside the sample file, written in one pass.
void WriteAll(const ConvertOptions& options) {
    InputFile file(options.input);
    TokenReader reader(file.fd(), options.input);
    const LineEnd eol = options.eolGiven ? options.eol : LineEnd::CrLf;
    const ResultKind kinds[] = {ResultKind::Hex, ResultKind::Bin, ResultKind::Table};
    std::vector<OutputFile> outs;
    for (ResultKind kind : kinds) outs.emplace_back(DefaultResultName(options.input, kind));
    std::string chunks[3];
    ForEachSample(reader, [&](std::size_t, double value) {
        const int code = EncodeWord(value, options.mode);
        const BinaryDigits digits = BinDigits(code);
        AppendHexLine(chunks[0], code, eol);
        AppendBinLine(chunks[1], digits, eol);
        AppendTableLine(chunks[2], value, code, digits, eol);
        if (chunks[2].size() >= kChunk) {
            for (std::size_t i = 0; i < 3; ++i) {
                outs[i].write(chunks[i]);
                chunks[i].clear();
            }
        }
    });
    for (std::size_t i = 0; i < 3; ++i) outs[i].write(chunks[i]);
    for (OutputFile& out : outs) out.commit();
}

// One typed value, as the Value window converts it: "" and "-" give an empty
// line; the value is limited to -1..1.
std::string ValueLine(const std::string& text, LimitMode mode) {
    if (text.empty() || text == "-") return "";
    double x = StrToFloat(text);
    if (x > 1.0) x = 1.0;
    if (!(x >= -1.0)) x = -1.0;
    const int code = EncodeWord(x, mode);
    return HexText(code) + " " + BinText(code);
}

void ConvertValues(const ConvertOptions& options) {
    OutputFile out = OutputFile::StandardOutput();
    for (const std::string& text : options.values) {
        std::string line;
        try {
            line = ValueLine(text, options.mode);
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
            case ConvertOptions::Job::ConvertFile: ConvertFile(options); break;
            case ConvertOptions::Job::All: WriteAll(options); break;
            case ConvertOptions::Job::Values: ConvertValues(options); break;
        }
        return 0;
    } catch (const TokenError& e) {
        errors << "veltral-convert: " << options.input << ':' << e.line() << ": " << e.what()
               << '\n';
    } catch (const std::exception& e) {
        errors << "veltral-convert: " << e.what() << '\n';
    }
    return 1;
}

}  // namespace veltral::cli
