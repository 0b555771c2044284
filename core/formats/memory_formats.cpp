// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/memory_formats.h"

#include <array>

#include "formats/format_table.h"
#include "formats/memory_file_writers.h"

namespace veltral {
namespace {

template <typename Enum, std::size_t Count>
std::optional<Enum> FindName(std::string_view text, const std::string_view (&names)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (names[i] == text) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

constexpr std::string_view kByteOrderNames[] = {"little", "big"};
constexpr std::string_view kCTypeNames[] = {"unsigned", "signed"};
constexpr std::string_view kVhdlTypeNames[] = {"slv", "sfixed"};

}  // namespace

void MemoryFileWriter::begin(std::string&, std::uint64_t) {}
void MemoryFileWriter::finish(std::string&) {}
char* MemoryFileWriter::putWord(char* out, std::uint64_t, double, std::uint64_t) const noexcept {
    return out;
}

std::string_view MemoryFormatName(MemoryFormat format) noexcept { return RowOf(format).name; }

std::optional<MemoryFormat> ParseMemoryFormat(std::string_view text) noexcept {
    for (const FormatRow& row : FormatRows()) {
        if (row.name == text) return row.format;
    }
    return std::nullopt;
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
std::string_view VhdlTypeName(VhdlType type) noexcept {
    return kVhdlTypeNames[static_cast<std::size_t>(type)];
}
std::optional<VhdlType> ParseVhdlType(std::string_view text) noexcept {
    return FindName<VhdlType>(text, kVhdlTypeNames);
}

bool ShowsValues(MemoryFormat format) noexcept { return TakesOption(format, LayoutOption::Values); }

bool HasRadix(MemoryFormat format) noexcept { return TakesOption(format, LayoutOption::Radix); }

bool HasArrayName(MemoryFormat format) noexcept {
    return TakesOption(format, LayoutOption::ArrayName);
}

bool TakesOption(MemoryFormat format, LayoutOption option) noexcept {
    return Takes(RowOf(format), option);
}

std::string_view FormatsTaking(LayoutOption option) noexcept {
    // Values is the last option.
    static const auto texts = [] {
        std::array<std::string, static_cast<std::size_t>(LayoutOption::Values) + 1> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto each = static_cast<LayoutOption>(i);
            made[i] = FormatNameList([each](const FormatRow& row) { return Takes(row, each); });
        }
        return made;
    }();
    return texts[static_cast<std::size_t>(option)];
}

bool CTypeHolds(CType type, MemoryFormat format, const WordFormat& word) noexcept {
    if (type == CType::Unsigned) return true;
    if (format == MemoryFormat::Npy) return word.levelBits() <= 64;
    return word.code == WordCode::TwosComplement;
}

bool VhdlTypeHolds(VhdlType type, WordCode code) noexcept {
    return type == VhdlType::Slv || code == WordCode::TwosComplement;
}

LineEnd DefaultLineEnd(MemoryFormat format) noexcept { return RowOf(format).lineEnd; }

bool HasLines(MemoryFormat format) noexcept { return format != MemoryFormat::Npy; }

std::string_view ComplexLayoutName(ComplexLayout layout) noexcept {
    constexpr std::string_view kNames[] = {"none", "interleaved", "packed"};
    return kNames[static_cast<std::size_t>(layout)];
}

std::optional<ComplexLayout> ParseComplexLayout(std::string_view text) noexcept {
    for (const ComplexLayout layout : kComplexLayouts) {
        if (ComplexLayoutName(layout) == text) return layout;
    }
    return std::nullopt;
}

WordFormat PackedWord(const WordFormat& element) noexcept {
    return {2 * element.bits, 0, WordCode::Unsigned};
}

std::string DescribeLayout(const MemoryLayout& layout) {
    if (!layout.pairElement && layout.complex == ComplexLayout::None) {
        return DescribeQuantization(layout.word, layout.mode, layout.overflow);
    }
    std::string text = DescribeWords(layout.pairElement.value_or(layout.word));
    if (layout.pairElement) {
        text += ", I/Q pairs packed in " + std::to_string(layout.word.bits) +
                "-bit words (I the upper half)";
    } else {
        text += ", I/Q pairs interleaved (I first)";
    }
    text += ", mode ";
    text += RoundingModeName(layout.mode);
    text += ", overflow ";
    text += OverflowModeName(layout.overflow);
    return text;
}

std::unique_ptr<MemoryFileWriter> MakeMemoryFileWriter(const MemoryLayout& layout) {
    const FormatRow& row = RowOf(layout.format);
    std::unique_ptr<MemoryFileWriter> writer = layout.complex == ComplexLayout::Packed
                                                   ? detail::MakePackedPairWriter(layout)
                                                   : row.makeWriter(layout);
    writer->needsCount_ = row.countFirst;
    return writer;
}

}  // namespace veltral
