#include "result_files.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "number_text.h"
#include "output_file.h"

namespace veltral {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEol(std::string& out, LineEnd eol) {
    if (eol == LineEnd::CrLf) out += '\r';
    out += '\n';
}

void AppendHex4(std::string& out, int code) {
    char text[6] = {'0', 'x'};
    for (int i = 0; i < 4; ++i) text[5 - i] = kHexDigits[(code >> (4 * i)) & 0xF];
    out.append(text, sizeof text);
}

}  // namespace

std::string_view ResultSuffix(ResultKind kind) noexcept {
    switch (kind) {
        case ResultKind::Hex: return "-hex";
        case ResultKind::Bin: return "-bin";
        case ResultKind::Table: return "-tab";
    }
    return "";
}

std::string DefaultResultName(std::string_view sampleFileName, ResultKind kind) {
    const std::size_t slash = sampleFileName.rfind('/');
    const std::size_t nameBegin = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = sampleFileName.rfind('.');
    std::string_view stem = sampleFileName;
    if (dot != std::string_view::npos && dot > nameBegin) stem = sampleFileName.substr(0, dot);
    std::string name(stem);
    name += ResultSuffix(kind);
    name += ".dat";
    return name;
}

void AppendHexLine(std::string& out, int code, LineEnd eol) {
    // The hot path of the HEX file. The line is composed in a register and
    // stored at once: built byte by byte in memory, its bytes would be read
    // back as one word before those stores had completed, a costly stall.
    const char text[8] = {'0',
                          'x',
                          kHexDigits[(code >> 12) & 0xF],
                          kHexDigits[(code >> 8) & 0xF],
                          kHexDigits[(code >> 4) & 0xF],
                          kHexDigits[code & 0xF],
                          eol == LineEnd::CrLf ? '\r' : '\n',
                          '\n'};
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) {
        const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
        word |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
    }
    char line[8];
    std::memcpy(line, &word, sizeof line);
    out.append(line, eol == LineEnd::CrLf ? 8 : 7);
}

void AppendBinLine(std::string& out, const BinaryDigits& digits, LineEnd eol) {
    out.append(digits.data(), digits.size());
    AppendEol(out, eol);
}

void AppendTableLine(std::string& out, double value, int code, const BinaryDigits& digits,
                     LineEnd eol) {
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    const std::size_t length = static_cast<std::size_t>(result.ptr - text);
    if (length < 9) out.append(9 - length, ' ');
    out.append(text, length);
    out += "    ";
    AppendHex4(out, code);
    out += "    ";
    out.append(digits.data(), digits.size());
    AppendEol(out, eol);
}

void AppendGridLine(std::string& out, std::size_t row, double value, int code,
                    const BinaryDigits& digits, LineEnd eol) {
    char number[24];
    const auto result = std::to_chars(number, number + sizeof number, row);
    out.append(number, static_cast<std::size_t>(result.ptr - number));
    out += '\t';
    out += DecText(value);
    out += '\t';
    AppendHex4(out, code);
    out += '\t';
    out.append(digits.data(), digits.size());
    AppendEol(out, eol);
}

void WriteResultFile(const std::string& path, ResultKind kind, const ConversionTable& table,
                     LineEnd eol) {
    OutputFile file(path);
    std::string chunk;
    chunk.reserve(1 << 16);
    for (std::size_t i = 0; i < table.count(); ++i) {
        switch (kind) {
            case ResultKind::Hex: AppendHexLine(chunk, table.codes[i], eol); break;
            case ResultKind::Bin: AppendBinLine(chunk, table.binTexts[i], eol); break;
            case ResultKind::Table:
                AppendTableLine(chunk, table.values[i], table.codes[i], table.binTexts[i], eol);
                break;
        }
        if (chunk.size() >= (1 << 16) - 512) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.commit();
}

}  // namespace veltral
