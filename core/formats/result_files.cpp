#include "formats/result_files.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "words/decimal_separator.h"
#include "files/file_name.h"
#include "words/number_text.h"
#include "files/output_file.h"
#include "words/word_text.h"

namespace veltral {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* PutText(char* out, std::string_view text) noexcept {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

std::string_view ResultSuffix(ResultKind kind) noexcept {
    switch (kind) {
        case ResultKind::Hex:
            return "-hex";
        case ResultKind::Bin:
            return "-bin";
        case ResultKind::Table:
            return "-tab";
    }
    return "";
}

std::string DefaultResultName(std::string_view sampleFileName, ResultKind kind) {
    std::string name(WithoutExtension(sampleFileName));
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
    AppendWritten(out, 18, [&](char* line) {
        std::memcpy(line, digits.data(), digits.size());
        return PutLineEnd(line + digits.size(), eol);
    });
}

void AppendTableLine(std::string& out, double value, int code, const BinaryDigits& digits,
                     LineEnd eol) {
    // The value, spaces, 0x, the hex and binary digits, the line end; the
    // value's field is short unless the value is huge, infinite or NaN.
    char line[kFixed6MaxLength + 32];
    char* end = PutFixed6(line, value);
    end = PutText(end, "    0x");
    end = PutHexDigits(end, static_cast<std::uint32_t>(code), 4);
    end = PutText(end, "    ");
    end = PutText(end, std::string_view(digits.data(), digits.size()));
    end = PutLineEnd(end, eol);
    out.append(line, static_cast<std::size_t>(end - line));
}

void AppendGridLine(std::string& out, std::size_t row, double value, int code,
                    const BinaryDigits& digits, LineEnd eol) {
    char line[80];  // up to 20 row digits, the DEC text, 0x, hex and binary digits, tabs, line end
    char* end = std::to_chars(line, line + 20, row).ptr;
    *end++ = '\t';
    end = PutDecText(end, value, DecimalSeparator());
    end = PutText(end, "\t0x");
    end = PutHexDigits(end, static_cast<std::uint32_t>(code), 4);
    *end++ = '\t';
    end = PutText(end, std::string_view(digits.data(), digits.size()));
    end = PutLineEnd(end, eol);
    out.append(line, static_cast<std::size_t>(end - line));
}

void WriteResultFile(const std::string& path, ResultKind kind, const ConversionTable& table,
                     LineEnd eol) {
    OutputFile file(path);
    std::string chunk;
    chunk.reserve(1 << 16);
    for (std::size_t i = 0; i < table.count(); ++i) {
        switch (kind) {
            case ResultKind::Hex:
                AppendHexLine(chunk, table.codes[i], eol);
                break;
            case ResultKind::Bin:
                AppendBinLine(chunk, table.binTexts[i], eol);
                break;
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
