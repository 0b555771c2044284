// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The table of formats and the texts made from it: the lists of names in
// messages and the lines they are laid out in.
#include "formats/format_table.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltral {
namespace {

TEST(FormatTable, EveryFormatHasOneRowFoundByItsEnumeratorAndItsName) {
    std::set<std::string_view> names;
    for (const FormatRow& row : FormatRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(&RowOf(row.format), &row);
        EXPECT_EQ(ParseMemoryFormat(row.name), row.format);
        EXPECT_EQ(MemoryFormatName(row.format), row.name);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_NE(row.makeWriter, nullptr);
        // A named array has its rules, and only then.
        EXPECT_EQ(row.isArrayName != nullptr, HasArrayName(row.format));
        EXPECT_EQ(row.arrayNameFor != nullptr, HasArrayName(row.format));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(MemoryFormat::Npy) + 1);
}

TEST(FormatTable, MessagesNameTheFormatsInTheTablesOrder) {
    const struct {
        LayoutOption option;
        std::string_view text;
    } cases[] = {
        {LayoutOption::Header, "memh or memb"},
        {LayoutOption::ArrayName, "c, vhdl or sv"},
        {LayoutOption::ByteOrder, "ihex"},
        {LayoutOption::Radix, "coe, coe-fir or mif"},
        {LayoutOption::CType, "c or npy"},
        {LayoutOption::VhdlType, "vhdl"},
        {LayoutOption::Values, "grid or table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatsTaking(c.option), c.text);
    }
}

TEST(FormatTable, AFormatThatIsNotReadBackHasNoReader) {
    for (const MemoryFormat format : {MemoryFormat::Grid, MemoryFormat::Values}) {
        EXPECT_FALSE(IsReadableFormat(format));
        EXPECT_THROW(MakeWordReader(format, 0, "-", WordReadOptions{}), std::invalid_argument);
    }
}

TEST(FormatTable, NamesMakeAList) {
    const std::vector<std::string_view> three = {"c", "vhdl", "sv"};
    const struct {
        std::size_t count;
        std::string_view quote;
        std::string_view last;
        std::string_view list;
    } cases[] = {
        {0, "", " or ", ""},
        {1, "", " or ", "c"},
        {2, "", " or ", "c or vhdl"},
        {3, "", " or ", "c, vhdl or sv"},
        {3, "\"", " and ", "\"c\", \"vhdl\" and \"sv\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(NameList(std::span(three).first(c.count), c.quote, c.last), c.list);
    }
}

TEST(FormatTable, TextIsWrappedAtTheLastSpaceThatFits) {
    const struct {
        std::string_view text;
        std::size_t width;
        std::string_view wrapped;
    } cases[] = {
        {"one two three", 20, "> one two three\n"},
        // A line of exactly the width stays whole; one byte more breaks.
        {"one two three", 15, "> one two three\n"},
        {"one two three", 14, "> one two\n  three\n"},
        {"one two three", 5, "> one\n  two\n  three\n"},
        // A word longer than a line is not cut.
        {"abcdefghij xy", 6, "> abcdefghij\n  xy\n"},
        // Runs of spaces inside a line are kept.
        {"%9.6f    0x...    digits", 40, "> %9.6f    0x...    digits\n"},
        {"", 10, "> \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        EXPECT_EQ(WrapText(c.text, "> ", "  ", c.width), c.wrapped);
    }
}

}  // namespace
}  // namespace veltral
