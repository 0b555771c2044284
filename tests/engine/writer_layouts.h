// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "captured_output.h"
#include "formats/memory_formats.h"

namespace veltral::testing {

// The memory files whose words' text the workers write apart from their
// writers (MemoryFileWriter::writesApart): each format, with words whose
// text or bytes differ in length (Intel HEX: 2 bytes, 3 across records, 1
// and 8), other radixes, line ends and byte orders.
inline std::vector<MemoryLayout> WriterLayouts() {
    const WordFormat tc24{24, 20, WordCode::TwosComplement};
    const WordFormat sm12{12, 11, WordCode::SignMagnitude};
    const WordFormat tc8{8, 7, WordCode::TwosComplement};
    const WordFormat sm64{64, 40, WordCode::SignMagnitude};
    std::vector<MemoryLayout> layouts;
    const auto add = [&](MemoryFormat format, const WordFormat& word, auto&& set) {
        MemoryLayout layout = Layout(format, word, LineEnd::Lf);
        layout.arrayName = "taps";
        set(layout);
        layouts.push_back(layout);
    };
    const auto as = [](auto) {};
    const auto big = [](MemoryLayout& l) { l.byteOrder = ByteOrder::Big; };
    add(MemoryFormat::C, WordFormat{}, as);
    add(MemoryFormat::C, tc24, [](MemoryLayout& l) { l.cType = CType::Signed; });
    add(MemoryFormat::Mif, WordFormat{}, as);
    add(MemoryFormat::Mif, tc24, [](MemoryLayout& l) { l.radix = Radix::Dec; });
    add(MemoryFormat::Mif, sm12, [](MemoryLayout& l) {
        l.radix = Radix::Bin;
        l.eol = LineEnd::CrLf;
    });
    add(MemoryFormat::Coe, WordFormat{}, as);
    add(MemoryFormat::Coe, tc24, [](MemoryLayout& l) { l.radix = Radix::Dec; });
    add(MemoryFormat::CoeFir, sm12, as);
    add(MemoryFormat::Vhdl, tc24, as);
    add(MemoryFormat::Sv, WordFormat{}, as);
    add(MemoryFormat::Ihex, WordFormat{}, as);
    add(MemoryFormat::Ihex, tc24, big);
    add(MemoryFormat::Ihex, tc8, [](MemoryLayout& l) { l.eol = LineEnd::CrLf; });
    add(MemoryFormat::Ihex, sm64, big);
    return layouts;
}

// The file of `layout` with the text of `words` that `write(writer, text)`
// appends between a new writer's beginning (told `count` words) and its
// end; or, after a fault (`ended` false), that text alone, as the output
// keeps it.
template <typename Write>
std::string WriterFile(const MemoryLayout& layout, std::uint64_t count, bool ended, Write&& write) {
    const std::unique_ptr<MemoryFileWriter> writer = MakeMemoryFileWriter(layout);
    std::string text;
    if (ended) writer->begin(text, count);
    write(*writer, text);
    if (ended) writer->finish(text);
    return text;
}

// The same with the words appended one after another.
inline std::string AppendedFile(const MemoryLayout& layout, const std::vector<std::uint64_t>& words,
                                bool ended) {
    return WriterFile(layout, words.size(), ended,
                      [&](MemoryFileWriter& writer, std::string& text) {
                          for (std::size_t i = 0; i < words.size(); ++i)
                              writer.append(text, i + 1, 0.0, words[i]);
                      });
}

}  // namespace veltral::testing
