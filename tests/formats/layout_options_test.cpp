// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The choices of a memory file and their names, as every front end reads
// them.
#include <gtest/gtest.h>

#include <string>

#include "formats/memory_formats.h"

namespace veltral {
namespace {

constexpr LayoutOption kOptions[] = {LayoutOption::Header,    LayoutOption::ArrayName,
                                     LayoutOption::ByteOrder, LayoutOption::Radix,
                                     LayoutOption::CType,     LayoutOption::Values};

// The formats a message names are exactly those that take the option.
TEST(LayoutOptions, MessagesNameTheFormatsThatTakeEachOption) {
    for (const LayoutOption option : kOptions) {
        const std::string named = ", " + std::string(FormatsTaking(option)) + ",";
        std::string listed;
        for (int f = 0; f <= static_cast<int>(MemoryFormat::Values); ++f) {
            const auto format = static_cast<MemoryFormat>(f);
            const std::string name(MemoryFormatName(format));
            const bool inMessage = named.find(", " + name + ",") != std::string::npos ||
                                   named.find(" " + name + " or") != std::string::npos ||
                                   named.find("or " + name + ",") != std::string::npos;
            EXPECT_EQ(inMessage, TakesOption(format, option))
                << name << " in '" << FormatsTaking(option) << "'";
        }
    }
    EXPECT_TRUE(TakesOption(MemoryFormat::Memb, LayoutOption::Header));
    EXPECT_FALSE(TakesOption(MemoryFormat::Coe, LayoutOption::Header));
    EXPECT_TRUE(TakesOption(MemoryFormat::CoeFir, LayoutOption::Radix));
    EXPECT_FALSE(TakesOption(MemoryFormat::Values, LayoutOption::Values));
}

TEST(LayoutOptions, NamesReadBack) {
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        EXPECT_EQ(ParseByteOrder(ByteOrderName(order)), order);
    }
    for (const CType type : {CType::Unsigned, CType::Signed}) {
        EXPECT_EQ(ParseCType(CTypeName(type)), type);
    }
    for (const LineEnd eol : {LineEnd::CrLf, LineEnd::Lf}) {
        EXPECT_EQ(ParseLineEnd(LineEndName(eol)), eol);
    }
    EXPECT_EQ(ByteOrderName(ByteOrder::Big), "big");
    EXPECT_EQ(CTypeName(CType::Signed), "signed");
    EXPECT_EQ(LineEndName(LineEnd::CrLf), "crlf");
    for (const char* wrong : {"", "Big", "little ", "crlf\n", "int"}) {
        EXPECT_FALSE(ParseByteOrder(wrong)) << wrong;
        EXPECT_FALSE(ParseCType(wrong)) << wrong;
        EXPECT_FALSE(ParseLineEnd(wrong)) << wrong;
    }
    // Signed C tables hold two's-complement words; signed npy arrays the
    // levels of every word but 64-bit unsigned ones, which fit no int64.
    struct Holds {
        CType type;
        MemoryFormat format;
        WordFormat word;
        bool holds;
    };
    const Holds holds[] = {
        {CType::Unsigned, MemoryFormat::C, {}, true},
        {CType::Signed, MemoryFormat::C, {16, 15, WordCode::TwosComplement}, true},
        {CType::Signed, MemoryFormat::C, {16, 15, WordCode::OffsetBinary}, false},
        {CType::Signed, MemoryFormat::C, {16, 16, WordCode::Unsigned}, false},
        {CType::Signed, MemoryFormat::Npy, {16, 15, WordCode::OffsetBinary}, true},
        {CType::Signed, MemoryFormat::Npy, {63, 63, WordCode::Unsigned}, true},
        {CType::Signed, MemoryFormat::Npy, {64, 64, WordCode::Unsigned}, false},
        {CType::Unsigned, MemoryFormat::Npy, {64, 64, WordCode::Unsigned}, true},
    };
    for (const Holds& h : holds) {
        EXPECT_EQ(CTypeHolds(h.type, h.format, h.word), h.holds)
            << MemoryFormatName(h.format) << " " << DescribeWords(h.word);
    }
    EXPECT_TRUE(VhdlTypeHolds(VhdlType::Sfixed, WordCode::TwosComplement));
    EXPECT_FALSE(VhdlTypeHolds(VhdlType::Sfixed, WordCode::SignMagnitude));
    EXPECT_EQ(ParseVhdlType("sfixed"), VhdlType::Sfixed);
    EXPECT_EQ(VhdlTypeName(VhdlType::Slv), "slv");
    EXPECT_FALSE(ParseVhdlType("signed"));
}

}  // namespace
}  // namespace veltral
