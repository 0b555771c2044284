// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/c_header_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "formats/array_names.h"
#include "formats/memory_file_writers.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral {
namespace {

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

constexpr int kWordsPerLine = 8;

// A C header: "/* NAME: DESCRIPTION. Written by veltral-convert. */", the
// include guard NAME_H (upper-cased), "#include <stdint.h>", then
// "static const uintW_t NAME[COUNT] = {" (W the smallest of 8, 16, 32, 64
// that holds N bits) with the words as "0x" literals, or with CType::Signed
// "static const intW_t NAME[COUNT] = {" with the levels as decimal literals
// (the least 64-bit one as "(-9223372036854775807 - 1)", since its digits
// alone fit no signed type), eight to a line, and "};". Zero words give no
// array (a zero-length array is not C), so code using it does not build.
class CHeaderWriter : public detail::WordTextWriter<48> {
  public:
    explicit CHeaderWriter(const MemoryLayout& layout) : layout_(layout) {
        for (const char c : layout.arrayName) {
            guard_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        guard_ += "_H";
    }

    void begin(std::string& out, std::uint64_t count) override {
        count_ = count;
        Line(out, "/* " + layout_.arrayName + ": " + DescribeLayout(layout_) +
                      ". Written by veltral-convert. */");
        Line(out, "#ifndef " + guard_);
        Line(out, "#define " + guard_);
        Line(out, "");
        Line(out, "#include <stdint.h>");
        Line(out, "");
        if (count == 0) {
            Line(out, "/* No samples: no array. */");
            return;
        }
        const int bits = layout_.word.bits;
        const int width = bits <= 8 ? 8 : bits <= 16 ? 16 : bits <= 32 ? 32 : 64;
        const char* sign = layout_.cType == CType::Signed ? "int" : "uint";
        Line(out, std::string("static const ") + sign + std::to_string(width) + "_t " +
                      layout_.arrayName + "[" + std::to_string(count) + "] = {");
    }

    char* putWord(char* out, std::uint64_t row, double,
                  std::uint64_t word) const noexcept override {
        char* end = out;
        if ((row - 1) % kWordsPerLine == 0) {
            std::memcpy(end, "    ", 4);
            end += 4;
        } else {
            *end++ = ' ';
        }
        if (layout_.cType == CType::Signed) {
            const Level level = layout_.word.levelOf(word);
            if (level.negative && level.magnitude == std::uint64_t{1} << 63) {
                static constexpr char kLeast[] = "(-9223372036854775807 - 1)";
                std::memcpy(end, kLeast, sizeof kLeast - 1);
                end += sizeof kLeast - 1;
            } else {
                end = PutLevelDecimal(end, level);
            }
        } else {
            *end++ = '0';
            *end++ = 'x';
            end = PutHexDigits(end, word, layout_.word.hexDigits());
        }
        if (row < count_) *end++ = ',';
        if (row % kWordsPerLine == 0 || row == count_) end = PutLineEnd(end, layout_.eol);
        return end;
    }

    void finish(std::string& out) override {
        if (count_ > 0) Line(out, "};");
        Line(out, "");
        Line(out, "#endif");
    }

  private:
    void Line(std::string& out, std::string_view text) const {
        AppendTextLine(out, text, layout_.eol);
    }

    MemoryLayout layout_;
    std::string guard_;
    std::uint64_t count_ = 0;
};

}  // namespace

bool IsCIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!IsIdentifierByte(name[i], i == 0)) return false;
    }
    return !IsKeyword(name);
}

std::string CArrayNameFor(std::string_view sampleFileName) {
    std::string identifier = NameStem(sampleFileName);
    if (identifier.empty()) return "samples";
    if (!IsIdentifierByte(identifier[0], true)) identifier.insert(0, "samples_");
    if (IsKeyword(identifier)) identifier += '_';
    return identifier;
}

namespace detail {

std::unique_ptr<MemoryFileWriter> MakeCHeaderWriter(const MemoryLayout& layout) {
    return std::make_unique<CHeaderWriter>(layout);
}

}  // namespace detail
}  // namespace veltral
