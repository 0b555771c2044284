// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "page_options.h"

#include <stdexcept>

#include "files/file_name.h"
#include "formats/array_names.h"
#include "formats/result_files.h"
#include "words/line_end.h"

namespace veltral::web {
namespace {

template <typename T>
T Parsed(std::optional<T> parsed, std::string_view what, std::string_view text) {
    if (!parsed)
        throw std::invalid_argument("unknown " + std::string(what) + " '" + std::string(text) +
                                    "'");
    return *parsed;
}

}  // namespace

PageWords WordsOf(const PageChoices& choices) {
    PageWords words;
    words.word.bits = choices.bits;
    words.word.code = Parsed(ParseCode(choices.code), "code", choices.code);
    words.mode = Parsed(ParseRoundingMode(choices.mode), "mode", choices.mode);
    words.overflow = Parsed(ParseOverflowMode(choices.overflow), "overflow", choices.overflow);
    if (choices.bits < WordFormat::kMinBits || choices.bits > WordFormat::kMaxBits) {
        throw std::invalid_argument("--bits must be " + std::to_string(WordFormat::kMinBits) +
                                    " to " + std::to_string(WordFormat::kMaxBits));
    }
    words.word.fractionBits = choices.fractionBits.value_or(words.word.defaultFractionBits());
    if (words.word.fractionBits < WordFormat::kMinFractionBits ||
        words.word.fractionBits > WordFormat::kMaxFractionBits) {
        throw std::invalid_argument(
            "--frac must be " + std::to_string(WordFormat::kMinFractionBits) + " to " +
            std::to_string(WordFormat::kMaxFractionBits) + " or auto, not '" +
            std::to_string(words.word.fractionBits) + "'");
    }
    return words;
}

MemoryLayout LayoutOf(const PageChoices& choices, std::string_view sampleName) {
    const PageWords words = WordsOf(choices);
    MemoryLayout layout;
    layout.format = Parsed(ParseMemoryFormat(choices.format), "format", choices.format);
    layout.word = words.word;
    layout.mode = words.mode;
    layout.overflow = words.overflow;
    layout.eol = choices.eol.empty() ? DefaultLineEnd(layout.format)
                                     : Parsed(ParseLineEnd(choices.eol), "line end", choices.eol);
    // The options a format does not take are left at their defaults, as
    // the page shows them only for the formats that take them.
    const auto takes = [&](LayoutOption option) { return TakesOption(layout.format, option); };
    layout.header = choices.header && takes(LayoutOption::Header);
    if (takes(LayoutOption::ArrayName)) {
        layout.arrayName =
            choices.arrayName.empty() ? ArrayNameFor(layout.format, sampleName) : choices.arrayName;
        if (!IsArrayName(layout.format, layout.arrayName)) {
            throw std::invalid_argument("--name: '" + layout.arrayName + "' is not " +
                                        std::string(ArrayNameRule(layout.format)));
        }
    }
    if (takes(LayoutOption::ByteOrder)) {
        layout.byteOrder =
            Parsed(ParseByteOrder(choices.byteOrder), "byte order", choices.byteOrder);
    }
    if (takes(LayoutOption::Radix)) {
        layout.radix = Parsed(ParseRadix(choices.radix), "radix", choices.radix);
    }
    if (takes(LayoutOption::CType)) {
        layout.cType = Parsed(ParseCType(choices.cType), "C type", choices.cType);
        if (!CTypeHolds(layout.cType, layout.format, layout.word)) {
            throw std::invalid_argument(
                layout.format == MemoryFormat::Npy
                    ? "--c-type signed: the levels of 64-bit unsigned words fit no signed type"
                    : "--c-type signed needs --code tc");
        }
    }
    return layout;
}

std::string DownloadName(MemoryFormat format, std::string_view sampleName) {
    for (const ResultKind kind : {ResultKind::Hex, ResultKind::Bin, ResultKind::Table}) {
        if (ResultFormat(kind) == format) return DefaultResultName(sampleName, kind);
    }
    const std::string stem(WithoutExtension(FileNameOf(sampleName)));
    switch (format) {
        case MemoryFormat::Grid:
            return stem + "-grid.txt";
        case MemoryFormat::Values:
            return stem + "-values.txt";
        case MemoryFormat::Levels:
            return stem + "-levels.txt";
        case MemoryFormat::Memh:
            return stem + ".memh";
        case MemoryFormat::Memb:
            return stem + ".memb";
        case MemoryFormat::C:
            return stem + ".h";
        case MemoryFormat::Coe:
            return stem + ".coe";
        case MemoryFormat::CoeFir:
            return stem + "-fir.coe";
        case MemoryFormat::Mif:
            return stem + ".mif";
        case MemoryFormat::Ihex:
            return stem + ".hex";
        case MemoryFormat::Vhdl:
            return stem + "_pkg.vhd";
        case MemoryFormat::Sv:
            return stem + "_pkg.sv";
        case MemoryFormat::QuartusHex:
            return stem + "-quartus.hex";
        case MemoryFormat::XilinxMem:
            return stem + ".mem";
        case MemoryFormat::LatticeMem:
            return stem + "-lattice.mem";
        case MemoryFormat::Csv:
            return stem + ".csv";
        case MemoryFormat::Npy:
            return stem + ".npy";
        default:
            return stem + ".txt";
    }
}

}  // namespace veltral::web
