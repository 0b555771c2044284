// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/vhdl_package_writer.h"

#include <algorithm>

#include "formats/array_names.h"
#include "formats/hdl_array_writer.h"
#include "formats/memory_file_writers.h"

namespace veltral {
namespace {

// VHDL-2008's reserved words, PSL's included, in lower case.
constexpr std::string_view kReserved[] = {
    "abs",       "access",       "after",     "alias",     "all",       "and",
    "architecture", "array",     "assert",    "assume",    "assume_guarantee", "attribute",
    "begin",     "block",        "body",      "buffer",    "bus",       "case",
    "component", "configuration", "constant", "context",   "cover",     "default",
    "disconnect", "downto",      "else",      "elsif",     "end",       "entity",
    "exit",      "fairness",     "file",      "for",       "force",     "function",
    "generate",  "generic",      "group",     "guarded",   "if",        "impure",
    "in",        "inertial",     "inout",     "is",        "label",     "library",
    "linkage",   "literal",      "loop",      "map",       "mod",       "nand",
    "new",       "next",         "nor",       "not",       "null",      "of",
    "on",        "open",         "or",        "others",    "out",       "package",
    "parameter", "port",         "postponed", "procedure", "process",   "property",
    "protected", "pure",         "range",     "record",    "register",  "reject",
    "release",   "rem",          "report",    "restrict",  "restrict_guarantee", "return",
    "rol",       "ror",          "select",    "sequence",  "severity",  "shared",
    "signal",    "sla",          "sll",       "sra",       "srl",       "strong",
    "subtype",   "then",         "to",        "transport", "type",      "unaffected",
    "units",     "until",        "use",       "variable",  "vmode",     "vprop",
    "vunit",     "wait",         "when",      "while",     "with",      "xnor",
    "xor"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsReserved(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return std::find(std::begin(kReserved), std::end(kReserved), lower) != std::end(kReserved);
}

// A VHDL-2008 package:
//   -- NAME: DESCRIPTION.
//   -- Written by veltral-convert.
//   library ieee;
//   use ieee.std_logic_1164.all;
//   use ieee.fixed_pkg.all;          (VhdlType::Sfixed)
//
//   package NAME_pkg is
//     type NAME_t is array (0 to COUNT-1) of std_logic_vector(N-1 downto 0);
//         (VhdlType::Sfixed: of sfixed(N-1-F downto -F), the word's own
//         weights: bit i of the word weighs 2^(i-F))
//     constant NAME : NAME_t := (
//       x"...", x"...",
//       ...
//     );
//   end package NAME_pkg;
// The words are x"..." strings when N is a multiple of 4, binary strings
// otherwise, so each has exactly N bits. One word is written "0 => ..."
// (a lone parenthesised literal is no aggregate); zero words give no type
// and no constant, since VHDL has no empty aggregate.
class VhdlPackageWriter : public detail::HdlArrayWriter {
  public:
    explicit VhdlPackageWriter(const MemoryLayout& layout)
        : HdlArrayWriter(layout, LiteralLength(layout.word)) {}

  private:
    static bool InHex(const WordFormat& word) { return word.bits % 4 == 0; }
    static int LiteralLength(const WordFormat& word) {
        return InHex(word) ? word.bits / 4 + 3 : word.bits + 2;
    }

    void beginPackage(std::string& out, std::uint64_t count) override {
        const std::string& name = layout_.arrayName;
        line(out, "-- " + name + ": " + DescribeLayout(layout_) + ".");
        line(out, "-- Written by veltral-convert.");
        line(out, "library ieee;");
        line(out, "use ieee.std_logic_1164.all;");
        if (sfixed()) line(out, "use ieee.fixed_pkg.all;");
        line(out, "");
        line(out, "package " + name + "_pkg is");
        if (count == 0) {
            line(out, "  -- No samples: no array.");
            return;
        }
        const WordFormat& word = layout_.word;
        const std::string element =
            sfixed() ? "sfixed(" + std::to_string(word.bits - 1 - word.fractionBits) + " downto " +
                           std::to_string(-word.fractionBits) + ")"
                     : "std_logic_vector(" + std::to_string(word.bits - 1) + " downto 0)";
        line(out, "  type " + name + "_t is array (0 to " + std::to_string(count - 1) + ") of " +
                      element + ";");
        line(out, "  constant " + name + " : " + name + "_t := (");
        single_ = count == 1;
    }

    char* putLiteral(char* out, std::uint64_t word) const noexcept override {
        if (single_) out = PutText(out, "0 => ");
        if (InHex(layout_.word)) {
            out = PutText(out, "x\"");
            out = PutHexDigits(out, word, layout_.word.hexDigits());
        } else {
            *out++ = '"';
            out = PutBinaryDigits(out, word, layout_.word.bits);
        }
        *out++ = '"';
        return out;
    }

    bool sfixed() const noexcept { return layout_.vhdlType == VhdlType::Sfixed; }

    void endPackage(std::string& out, std::uint64_t count) override {
        if (count > 0) line(out, "  );");
        line(out, "end package " + layout_.arrayName + "_pkg;");
    }

    bool single_ = false;
};

}  // namespace

bool IsVhdlIdentifier(std::string_view name) {
    if (name.empty() || !IsLetter(name.front()) || name.back() == '_') return false;
    for (std::size_t i = 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_') {
            if (name[i - 1] == '_') return false;
        } else if (!IsLetter(c) && !IsDigit(c)) {
            return false;
        }
    }
    return !IsReserved(name);
}

std::string VhdlArrayNameFor(std::string_view sampleFileName) {
    std::string name;
    for (const char c : NameStem(sampleFileName)) {
        if (c == '_' && (name.empty() || name.back() == '_')) continue;
        name += c;
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    if (name.empty()) return "samples";
    if (!IsLetter(name.front()) || IsReserved(name)) name.insert(0, "samples_");
    return name;
}

namespace detail {

std::unique_ptr<MemoryFileWriter> MakeVhdlPackageWriter(const MemoryLayout& layout) {
    return std::make_unique<VhdlPackageWriter>(layout);
}

}  // namespace detail
}  // namespace veltral
