// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/format_table.h"

#include <array>
#include <cstdint>

#include "formats/c_header_writer.h"
#include "formats/memory_file_writers.h"
#include "formats/sv_package_writer.h"
#include "formats/vhdl_package_writer.h"

namespace veltral {
namespace {

constexpr unsigned kNone = 0;
constexpr unsigned kValues = OptionBit(LayoutOption::Values);
constexpr unsigned kHeader = OptionBit(LayoutOption::Header);
constexpr unsigned kRadix = OptionBit(LayoutOption::Radix);
constexpr unsigned kArray = OptionBit(LayoutOption::ArrayName);

using enum MemoryFormat;
using detail::MakeLineWriter;
constexpr auto kCrLf = LineEnd::CrLf;
constexpr auto kLf = LineEnd::Lf;

// clang-format off
constexpr FormatRow kRows[] = {
    // format, name, summary, options, line end, lines, count first,
    // result suffix, extension, array name rule, writer.
    {Grid, "grid", "row, value, hex and binary, tab-separated", kValues, kLf, true, false,
     "", "", nullptr, nullptr, "", MakeLineWriter},
    {Hex, "hex", "the HEX file: 0x and the hex digits", kNone, kCrLf, true, false,
     "-hex", ".dat", nullptr, nullptr, "", MakeLineWriter},
    {Bin, "bin", "the BIN file: the binary digits per line", kNone, kCrLf, true, false,
     "-bin", ".dat", nullptr, nullptr, "", MakeLineWriter},
    {Table, "table", "the table file: %9.6f    0x...    digits", kValues, kCrLf, true, false,
     "-tab", ".dat", nullptr, nullptr, "", MakeLineWriter},
    {Values, "values", "the exact value of each word per line", kNone, kLf, true, false,
     "", "", nullptr, nullptr, "", MakeLineWriter},
    {Levels, "levels", "the signed level of each word per line",
     kNone, kLf, true, false, "", "", nullptr, nullptr, "", MakeLineWriter},
    {Csv, "csv", "index,value,word: a line a word", kNone, kCrLf, false, false,
     "", "", nullptr, nullptr, "", detail::MakeCsvWriter},
    {Memh, "memh", "bare hex digits per line ($readmemh)", kHeader, kLf, true, false,
     "", "", nullptr, nullptr, "", MakeLineWriter},
    {Memb, "memb", "bare binary digits per line ($readmemb)", kHeader, kLf, true, false,
     "", "", nullptr, nullptr, "", MakeLineWriter},
    {XilinxMem, "xilinx-mem", "@0000 and the hex words (updatemem)", kNone, kLf, false, false,
     "", "", nullptr, nullptr, "",
     detail::MakeXilinxMemWriter},
    {C, "c", "a C header: static const uintW_t NAME[]",
     kArray | OptionBit(LayoutOption::CType), kLf, false, true,
     "", "", IsCIdentifier, CArrayNameFor, "a C identifier",
     detail::MakeCHeaderWriter},
    {Npy, "npy", "numpy .npy of the words (signed: levels)",
     OptionBit(LayoutOption::CType), kLf, false, true,
     "", "", nullptr, nullptr, "", detail::MakeNpyWriter},
    {Coe, "coe", "Xilinx memory-initialisation file", kRadix, kLf, false, false,
     "", "", nullptr, nullptr, "", detail::MakeCoeWriter},
    {CoeFir, "coe-fir", "FIR filter coefficient file (radix=16;)", kRadix, kLf, false, false,
     "", "", nullptr, nullptr, "", detail::MakeCoeFirWriter},
    {Mif, "mif", "Intel memory-initialisation file", kRadix, kLf, false, true,
     "", "", nullptr, nullptr, "", detail::MakeMifWriter},
    {LatticeMem, "lattice-mem", "Lattice memory-initialisation file", kNone, kLf, false, true,
     "", "", nullptr, nullptr, "",
     detail::MakeLatticeMemWriter},
    {Ihex, "ihex", "Intel HEX: each word in ceil(N/8) bytes",
     OptionBit(LayoutOption::ByteOrder), kLf, false, false,
     "", "", nullptr, nullptr, "",
     detail::MakeIntelHexWriter},
    {QuartusHex, "quartus-hex", "Intel HEX of word addresses (Quartus)",
     kNone, kLf, false, false, "", "", nullptr, nullptr, "",
     detail::MakeQuartusHexWriter},
    {Vhdl, "vhdl", "VHDL-2008 package NAME_pkg, constant NAME",
     kArray | OptionBit(LayoutOption::VhdlType), kLf, false, true,
     "", "", IsVhdlIdentifier, VhdlArrayNameFor, "a VHDL identifier",
     detail::MakeVhdlPackageWriter},
    {Sv, "sv", "SystemVerilog package NAME_pkg, NAME[]", kArray, kLf, false, true,
     "", "", IsSvIdentifier, SvArrayNameFor, "a SystemVerilog identifier",
     detail::MakeSvPackageWriter},
};
// clang-format on

constexpr std::size_t kFormats = std::size(kRows);

// Where each enumerator's row is; the rows hold every enumerator from 0 on
// exactly once.
constexpr std::array<std::uint8_t, kFormats> kRowOfFormat = [] {
    std::array<std::uint8_t, kFormats> rowOf{};
    std::array<bool, kFormats> seen{};
    for (std::size_t i = 0; i < kFormats; ++i) {
        const auto format = static_cast<std::size_t>(kRows[i].format);
        if (format >= kFormats || seen[format]) throw "a format has no row, or two";
        seen[format] = true;
        rowOf[format] = static_cast<std::uint8_t>(i);
    }
    return rowOf;
}();

}  // namespace

std::span<const FormatRow> FormatRows() noexcept { return kRows; }

const FormatRow& RowOf(MemoryFormat format) noexcept {
    return kRows[kRowOfFormat[static_cast<std::size_t>(format)]];
}

std::string NameList(std::span<const std::string_view> names, std::string_view quote,
                     std::string_view last) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? last : std::string_view(", ");
        list += quote;
        list += names[i];
        list += quote;
    }
    return list;
}

std::string WrapText(std::string_view text, std::string_view first, std::string_view next,
                     std::size_t width) {
    std::string wrapped(first);
    std::size_t lineStart = 0;  // of the line being filled, in `wrapped`
    std::size_t lineWords = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (lineWords > 0 && wrapped.size() - lineStart + 1 + word.size() > width) {
            wrapped += '\n';
            lineStart = wrapped.size();
            wrapped += next;
            lineWords = 0;
        } else if (lineWords > 0) {
            wrapped += ' ';
        }
        wrapped += word;
        ++lineWords;
    }
    wrapped += '\n';
    return wrapped;
}

}  // namespace veltral
