// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/sv_package_writer.h"

#include <algorithm>

#include "formats/array_names.h"
#include "formats/hdl_array_writer.h"
#include "formats/memory_file_writers.h"

namespace veltral {
namespace {

// The keywords of IEEE 1800-2017 SystemVerilog.
constexpr std::string_view kKeywords[] = {
    "accept_on", "alias", "always", "always_comb", "always_ff", "always_latch", "and",
    "assert", "assign", "assume", "automatic", "before", "begin", "bind", "bins", "binsof",
    "bit", "break", "buf", "bufif0", "bufif1", "byte", "case", "casex", "casez", "cell",
    "chandle", "checker", "class", "clocking", "cmos", "config", "const", "constraint",
    "context", "continue", "cover", "covergroup", "coverpoint", "cross", "deassign",
    "default", "defparam", "design", "disable", "dist", "do", "edge", "else", "end",
    "endcase", "endchecker", "endclass", "endclocking", "endconfig", "endfunction",
    "endgenerate", "endgroup", "endinterface", "endmodule", "endpackage", "endprimitive",
    "endprogram", "endproperty", "endspecify", "endsequence", "endtable", "endtask", "enum",
    "event", "eventually", "expect", "export", "extends", "extern", "final", "first_match",
    "for", "force", "foreach", "forever", "fork", "forkjoin", "function", "generate",
    "genvar", "global", "highz0", "highz1", "if", "iff", "ifnone", "ignore_bins",
    "illegal_bins", "implements", "implies", "import", "incdir", "include", "initial",
    "inout", "input", "inside", "instance", "int", "integer", "interconnect", "interface",
    "intersect", "join", "join_any", "join_none", "large", "let", "liblist", "library",
    "local", "localparam", "logic", "longint", "macromodule", "matches", "medium", "modport",
    "module", "nand", "negedge", "nettype", "new", "nexttime", "nmos", "nor",
    "noshowcancelled", "not", "notif0", "notif1", "null", "or", "output", "package",
    "packed", "parameter", "pmos", "posedge", "primitive", "priority", "program", "property",
    "protected", "pull0", "pull1", "pulldown", "pullup", "pulsestyle_ondetect",
    "pulsestyle_onevent", "pure", "rand", "randc", "randcase", "randsequence", "rcmos",
    "real", "realtime", "ref", "reg", "reject_on", "release", "repeat", "restrict", "return",
    "rnmos", "rpmos", "rtran", "rtranif0", "rtranif1", "s_always", "s_eventually",
    "s_nexttime", "s_until", "s_until_with", "scalared", "sequence", "shortint", "shortreal",
    "showcancelled", "signed", "small", "soft", "solve", "specify", "specparam", "static",
    "string", "strong", "strong0", "strong1", "struct", "super", "supply0", "supply1",
    "sync_accept_on", "sync_reject_on", "table", "tagged", "task", "this", "throughout",
    "time", "timeprecision", "timeunit", "tran", "tranif0", "tranif1", "tri", "tri0", "tri1",
    "triand", "trior", "trireg", "type", "typedef", "union", "unique", "unique0", "unsigned",
    "until", "until_with", "untyped", "use", "uwire", "var", "vectored", "virtual", "void",
    "wait", "wait_order", "wand", "weak", "weak0", "weak1", "while", "wildcard", "wire",
    "with", "within", "wor", "xnor", "xor"};

bool IsStartByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool IsKeyword(std::string_view name) {
    return std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords);
}

// A SystemVerilog package:
//   // NAME: DESCRIPTION. Written by veltral-convert.
//   package NAME_pkg;
//     localparam logic [N-1:0] NAME [COUNT] = '{
//       N'h..., N'h...,
//       ...
//     };
//   endpackage : NAME_pkg
// Zero words give no localparam, since an array of size 0 is not allowed.
class SvPackageWriter : public detail::HdlArrayWriter {
  public:
    explicit SvPackageWriter(const MemoryLayout& layout)
        : HdlArrayWriter(layout, static_cast<int>(std::to_string(layout.word.bits).size()) + 2 +
                                     layout.word.hexDigits()),
          prefix_(std::to_string(layout.word.bits) + "'h") {}

  private:
    void beginPackage(std::string& out, std::uint64_t count) override {
        const std::string& name = layout_.arrayName;
        line(out, "// " + name + ": " + DescribeLayout(layout_) + ". Written by veltral-convert.");
        line(out, "package " + name + "_pkg;");
        if (count == 0) {
            line(out, "  // No samples: no array.");
            return;
        }
        line(out, "  localparam logic [" + std::to_string(layout_.word.bits - 1) + ":0] " + name +
                      " [" + std::to_string(count) + "] = '{");
    }

    char* putLiteral(char* out, std::uint64_t word) const noexcept override {
        out = PutText(out, prefix_);
        return PutHexDigits(out, word, layout_.word.hexDigits());
    }

    void endPackage(std::string& out, std::uint64_t count) override {
        if (count > 0) line(out, "  };");
        line(out, "endpackage : " + layout_.arrayName + "_pkg");
    }

    std::string prefix_;  // "N'h"
};

}  // namespace

bool IsSvIdentifier(std::string_view name) {
    if (name.empty() || !IsStartByte(name.front())) return false;
    for (const char c : name) {
        if (!IsStartByte(c) && !(c >= '0' && c <= '9') && c != '$') return false;
    }
    return !IsKeyword(name);
}

std::string SvArrayNameFor(std::string_view sampleFileName) {
    std::string name = NameStem(sampleFileName);
    if (name.empty()) return "samples";
    if (!IsStartByte(name.front())) name.insert(0, "samples_");
    if (IsKeyword(name)) name += '_';
    return name;
}

namespace detail {

std::unique_ptr<MemoryFileWriter> MakeSvPackageWriter(const MemoryLayout& layout) {
    return std::make_unique<SvPackageWriter>(layout);
}

}  // namespace detail
}  // namespace veltral
