// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/memory_formats.h"

#include "formats/memory_file_writers.h"

namespace veltral {
namespace {

// In the order of the enumerators.
constexpr std::string_view kFormatNames[] = {"grid", "hex",  "bin",     "table", "memh",
                                             "memb", "c",    "coe",     "mif",   "ihex",
                                             "coe-fir", "vhdl", "sv", "values"};

template <typename Enum, std::size_t Count>
std::optional<Enum> FindName(std::string_view text, const std::string_view (&names)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (names[i] == text) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

constexpr std::string_view kByteOrderNames[] = {"little", "big"};
constexpr std::string_view kCTypeNames[] = {"unsigned", "signed"};

}  // namespace

void MemoryFileWriter::begin(std::string&, std::uint64_t) {}
void MemoryFileWriter::finish(std::string&) {}

std::string_view MemoryFormatName(MemoryFormat format) noexcept {
    return kFormatNames[static_cast<std::size_t>(format)];
}

std::optional<MemoryFormat> ParseMemoryFormat(std::string_view text) noexcept {
    return FindName<MemoryFormat>(text, kFormatNames);
}

std::string_view ByteOrderName(ByteOrder order) noexcept {
    return kByteOrderNames[static_cast<std::size_t>(order)];
}
std::optional<ByteOrder> ParseByteOrder(std::string_view text) noexcept {
    return FindName<ByteOrder>(text, kByteOrderNames);
}
std::string_view CTypeName(CType type) noexcept {
    return kCTypeNames[static_cast<std::size_t>(type)];
}
std::optional<CType> ParseCType(std::string_view text) noexcept {
    return FindName<CType>(text, kCTypeNames);
}

bool ShowsValues(MemoryFormat format) noexcept {
    return format == MemoryFormat::Grid || format == MemoryFormat::Table;
}

bool HasRadix(MemoryFormat format) noexcept {
    return format == MemoryFormat::Coe || format == MemoryFormat::CoeFir ||
           format == MemoryFormat::Mif;
}

bool HasArrayName(MemoryFormat format) noexcept {
    return format == MemoryFormat::C || format == MemoryFormat::Vhdl ||
           format == MemoryFormat::Sv;
}

bool TakesOption(MemoryFormat format, LayoutOption option) noexcept {
    switch (option) {
        case LayoutOption::Header:
            return format == MemoryFormat::Memh || format == MemoryFormat::Memb;
        case LayoutOption::ArrayName:
            return HasArrayName(format);
        case LayoutOption::ByteOrder:
            return format == MemoryFormat::Ihex;
        case LayoutOption::Radix:
            return HasRadix(format);
        case LayoutOption::CType:
            return format == MemoryFormat::C;
        case LayoutOption::Values:
            return ShowsValues(format);
    }
    return false;
}

std::string_view FormatsTaking(LayoutOption option) noexcept {
    switch (option) {
        case LayoutOption::Header:
            return "memh or memb";
        case LayoutOption::ArrayName:
            return "c, vhdl or sv";
        case LayoutOption::ByteOrder:
            return "ihex";
        case LayoutOption::Radix:
            return "coe, coe-fir or mif";
        case LayoutOption::CType:
            return "c";
        case LayoutOption::Values:
            return "grid or table";
    }
    return "";
}

bool CTypeHolds(CType type, WordCode code) noexcept {
    return type == CType::Unsigned || code == WordCode::TwosComplement;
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

std::unique_ptr<MemoryFileWriter> MakeMemoryFileWriter(const MemoryLayout& layout) {
    switch (layout.format) {
        case MemoryFormat::C:
            return detail::MakeCHeaderWriter(layout);
        case MemoryFormat::Coe:
            return detail::MakeCoeWriter(layout);
        case MemoryFormat::CoeFir:
            return detail::MakeCoeFirWriter(layout);
        case MemoryFormat::Mif:
            return detail::MakeMifWriter(layout);
        case MemoryFormat::Ihex:
            return detail::MakeIntelHexWriter(layout);
        case MemoryFormat::Vhdl:
            return detail::MakeVhdlPackageWriter(layout);
        case MemoryFormat::Sv:
            return detail::MakeSvPackageWriter(layout);
        default:
            return detail::MakeLineWriter(layout);
    }
}

}  // namespace veltral
