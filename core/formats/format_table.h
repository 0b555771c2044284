// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/memory_formats.h"
#include "formats/word_reader.h"
#include "words/line_end.h"

namespace veltral {

// The bit of `option` in FormatRow::options.
constexpr unsigned OptionBit(LayoutOption option) noexcept {
    return 1u << static_cast<unsigned>(option);
}

// All that the program knows of a format besides its words' layout: one row
// a format. A new format is a row here and its writer and, when it is read
// back, its reader and its row among the readers (word_reader.cpp, apart so
// that a program that only writes, as the page, holds no reader); every list
// of formats (the messages, --help, Python's documentation) is made from
// these rows.
struct FormatRow {
    MemoryFormat format;
    std::string_view name;     // as -f, -i and Python's format= take it
    std::string_view summary;  // what --help says of it
    unsigned options;          // the LayoutOption bits it takes (OptionBit)
    LineEnd lineEnd;           // unless --eol (eol=) says otherwise
    bool lines;                // one plain line a word, written by the workers (word_lines.h)
    bool countFirst;           // its header holds the number of words: they wait in a spool
    // The result files' names: the suffix and extension added to the
    // sample file's stem ("-hex", ".dat"); empty for the other formats.
    std::string_view resultSuffix;
    std::string_view extension;
    // c, vhdl, sv: the array's name by the rules of the file's language.
    bool (*isArrayName)(std::string_view name);
    std::string (*arrayNameFor)(std::string_view sampleFileName);
    std::string_view arrayNameRule;
    std::unique_ptr<MemoryFileWriter> (*makeWriter)(const MemoryLayout& layout);
};

// Whether the format of `row` takes `option`.
constexpr bool Takes(const FormatRow& row, LayoutOption option) noexcept {
    return (row.options & OptionBit(option)) != 0;
}

// Every format, in the order --help lists them.
std::span<const FormatRow> FormatRows() noexcept;

// The row of `format`, an enumerator of MemoryFormat.
const FormatRow& RowOf(MemoryFormat format) noexcept;

// `names` as a list, each between `quote`s: "memh or memb", "c, vhdl or sv"
// (with `last` " or "); "" for none.
std::string NameList(std::span<const std::string_view> names, std::string_view quote,
                     std::string_view last);

// The names of the formats whose rows `chosen` picks, in the rows' order,
// as NameList makes them.
template <typename Chosen>
std::string FormatNameList(Chosen&& chosen, std::string_view quote = "",
                           std::string_view last = " or ") {
    std::vector<std::string_view> names;
    for (const FormatRow& row : FormatRows()) {
        if (chosen(row)) names.push_back(row.name);
    }
    return NameList(names, quote, last);
}

// `text` in lines of at most `width` bytes, each ended by '\n': the first
// begins with `first`, the others with `next`. Lines are broken at a space
// (which is dropped), never inside a word; a word longer than a line gets
// one of its own. Runs of spaces within a line are kept.
std::string WrapText(std::string_view text, std::string_view first, std::string_view next,
                     std::size_t width);

}  // namespace veltral
