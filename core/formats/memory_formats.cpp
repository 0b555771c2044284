#include "formats/memory_formats.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "words/decimal_separator.h"
#include "words/encoder.h"
#include "files/file_name.h"
#include "formats/memory_file_writers.h"
#include "words/number_text.h"
#include "words/word_text.h"

namespace veltral {
namespace {

// In the order of the enumerators.
constexpr std::string_view kFormatNames[] = {"grid", "hex", "bin", "table", "memh",
                                             "memb", "c",   "coe", "mif",   "ihex"};

constexpr std::string_view kKeywords[] = {"_Alignas",
                                          "_Alignof",
                                          "_Atomic",
                                          "_Bool",
                                          "_Complex",
                                          "_Generic",
                                          "_Imaginary",
                                          "_Noreturn",
                                          "_Static_assert",
                                          "_Thread_local",
                                          "alignas",
                                          "alignof",
                                          "and",
                                          "and_eq",
                                          "asm",
                                          "auto",
                                          "bitand",
                                          "bitor",
                                          "bool",
                                          "break",
                                          "case",
                                          "catch",
                                          "char",
                                          "char16_t",
                                          "char32_t",
                                          "char8_t",
                                          "class",
                                          "compl",
                                          "concept",
                                          "const",
                                          "const_cast",
                                          "consteval",
                                          "constexpr",
                                          "constinit",
                                          "continue",
                                          "co_await",
                                          "co_return",
                                          "co_yield",
                                          "decltype",
                                          "default",
                                          "delete",
                                          "do",
                                          "double",
                                          "dynamic_cast",
                                          "else",
                                          "enum",
                                          "explicit",
                                          "export",
                                          "extern",
                                          "false",
                                          "float",
                                          "for",
                                          "friend",
                                          "goto",
                                          "if",
                                          "inline",
                                          "int",
                                          "long",
                                          "mutable",
                                          "namespace",
                                          "new",
                                          "noexcept",
                                          "not",
                                          "not_eq",
                                          "nullptr",
                                          "operator",
                                          "or",
                                          "or_eq",
                                          "private",
                                          "protected",
                                          "public",
                                          "register",
                                          "reinterpret_cast",
                                          "requires",
                                          "restrict",
                                          "return",
                                          "short",
                                          "signed",
                                          "sizeof",
                                          "static",
                                          "static_assert",
                                          "static_cast",
                                          "struct",
                                          "switch",
                                          "template",
                                          "this",
                                          "thread_local",
                                          "throw",
                                          "true",
                                          "try",
                                          "typedef",
                                          "typeid",
                                          "typename",
                                          "union",
                                          "unsigned",
                                          "using",
                                          "virtual",
                                          "void",
                                          "volatile",
                                          "wchar_t",
                                          "while",
                                          "xor",
                                          "xor_eq"};

bool IsIdentifierByte(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return letter || (!first && c >= '0' && c <= '9');
}

bool IsKeyword(std::string_view name) {
    return std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords);
}

// The formats of one line per word.
class LineWriter : public MemoryFileWriter {
  public:
    explicit LineWriter(const MemoryLayout& layout)
        : layout_(layout), window16_(layout.word.bits == 16) {}

    void begin(std::string& out, std::uint64_t) override {
        const bool commented =
            layout_.format == MemoryFormat::Memh || layout_.format == MemoryFormat::Memb;
        if (commented && layout_.header) {
            out += "// ";
            out += DescribeQuantization(layout_.word, layout_.mode, layout_.overflow);
            AppendLineEnd(out, layout_.eol);
        }
    }

    void append(std::string& out, std::uint64_t row, double value, std::uint32_t word) override {
        const int bits = layout_.word.bits;
        if (window16_) {  // the result files' own line formats
            const int code = static_cast<int>(word);
            switch (layout_.format) {
                case MemoryFormat::Hex:
                    AppendHexLine(out, code, layout_.eol);
                    return;
                case MemoryFormat::Bin:
                    AppendBinLine(out, BinDigits(code), layout_.eol);
                    return;
                case MemoryFormat::Table:
                    AppendTableLine(out, value, code, BinDigits(code), layout_.eol);
                    return;
                case MemoryFormat::Grid:
                    AppendGridLine(out, static_cast<std::size_t>(row), value, code, BinDigits(code),
                                   layout_.eol);
                    return;
                default:
                    break;
            }
        }
        const int digits = layout_.word.hexDigits();
        // The row, the DEC text or the value's field, 0x, the hex and binary
        // digits, tabs and line end.
        char line[kFixed6MaxLength + 64];
        char* end = line;
        switch (layout_.format) {
            case MemoryFormat::Grid:
                end = std::to_chars(line, line + 24, row).ptr;
                *end++ = '\t';
                end = PutDecText(end, value, DecimalSeparator());
                *end++ = '\t';
                end = PutHex(end, word, digits);
                *end++ = '\t';
                end = PutBinaryDigits(end, word, bits);
                break;
            case MemoryFormat::Hex:
                end = PutHex(end, word, digits);
                break;
            case MemoryFormat::Table:
                end = PutFixed6(end, value);
                end = PutSpaces(end);
                end = PutHex(end, word, digits);
                end = PutSpaces(end);
                end = PutBinaryDigits(end, word, bits);
                break;
            case MemoryFormat::Memh:
                end = PutHexDigits(end, word, digits);
                break;
            case MemoryFormat::Bin:
            case MemoryFormat::Memb:
                end = PutBinaryDigits(end, word, bits);
                break;
            default:
                break;
        }
        end = PutLineEnd(end, layout_.eol);
        out.append(line, static_cast<std::size_t>(end - line));
    }

  private:
    static char* PutHex(char* out, std::uint32_t word, int digits) {
        *out++ = '0';
        *out++ = 'x';
        return PutHexDigits(out, word, digits);
    }

    static char* PutSpaces(char* out) {
        std::memcpy(out, "    ", 4);
        return out + 4;
    }

    MemoryLayout layout_;
    bool window16_;
};

class CoeWriter : public MemoryFileWriter {
  public:
    explicit CoeWriter(const MemoryLayout& layout) : layout_(layout) {}

    void begin(std::string& out, std::uint64_t) override {
        out += "memory_initialization_radix=16;";
        AppendLineEnd(out, layout_.eol);
        out += "memory_initialization_vector=";
        AppendLineEnd(out, layout_.eol);
    }
    void append(std::string& out, std::uint64_t row, double, std::uint32_t word) override {
        char line[16];
        char* end = line;
        if (row > 1) {
            *end++ = ',';
            end = PutLineEnd(end, layout_.eol);
        }
        end = PutHexDigits(end, word, layout_.word.hexDigits());
        out.append(line, static_cast<std::size_t>(end - line));
    }
    void finish(std::string& out) override {
        out += ';';
        AppendLineEnd(out, layout_.eol);
    }

  private:
    MemoryLayout layout_;
};

}  // namespace

void MemoryFileWriter::begin(std::string&, std::uint64_t) {}
void MemoryFileWriter::finish(std::string&) {}

std::string_view MemoryFormatName(MemoryFormat format) noexcept {
    return kFormatNames[static_cast<std::size_t>(format)];
}

std::optional<MemoryFormat> ParseMemoryFormat(std::string_view text) noexcept {
    for (std::size_t i = 0; i < std::size(kFormatNames); ++i) {
        if (kFormatNames[i] == text) return static_cast<MemoryFormat>(i);
    }
    return std::nullopt;
}

bool ShowsValues(MemoryFormat format) noexcept {
    return format == MemoryFormat::Grid || format == MemoryFormat::Table;
}

LineEnd DefaultLineEnd(MemoryFormat format) noexcept {
    switch (format) {
        case MemoryFormat::Hex:
        case MemoryFormat::Bin:
        case MemoryFormat::Table:
            return LineEnd::CrLf;
        default:
            return LineEnd::Lf;
    }
}

bool IsCIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!IsIdentifierByte(name[i], i == 0)) return false;
    }
    return !IsKeyword(name);
}

std::string ArrayNameFor(std::string_view sampleFileName) {
    if (sampleFileName.empty() || sampleFileName == "-") return "samples";
    const std::string_view name = FileNameOf(WithoutExtension(sampleFileName));
    std::string identifier;
    for (const char c : name) identifier += IsIdentifierByte(c, false) ? c : '_';
    if (identifier.empty()) return "samples";
    if (!IsIdentifierByte(identifier[0], true)) identifier.insert(0, "samples_");
    if (IsKeyword(identifier)) identifier += '_';
    return identifier;
}

std::unique_ptr<MemoryFileWriter> MakeMemoryFileWriter(const MemoryLayout& layout) {
    switch (layout.format) {
        case MemoryFormat::C:
            return detail::MakeCHeaderWriter(layout);
        case MemoryFormat::Coe:
            return std::make_unique<CoeWriter>(layout);
        case MemoryFormat::Mif:
            return detail::MakeMifWriter(layout);
        case MemoryFormat::Ihex:
            return detail::MakeIntelHexWriter(layout);
        default:
            return std::make_unique<LineWriter>(layout);
    }
}

}  // namespace veltral
