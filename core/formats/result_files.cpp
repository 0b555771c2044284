// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/result_files.h"

#include "files/file_name.h"
#include "files/output_file.h"
#include "formats/word_lines.h"

namespace veltral {

std::string_view ResultSuffix(ResultKind kind) noexcept {
    switch (kind) {
        case ResultKind::Hex:
            return "-hex";
        case ResultKind::Bin:
            return "-bin";
        case ResultKind::Table:
            return "-tab";
    }
    return "";
}

MemoryFormat ResultFormat(ResultKind kind) noexcept {
    switch (kind) {
        case ResultKind::Hex:
            return MemoryFormat::Hex;
        case ResultKind::Bin:
            return MemoryFormat::Bin;
        case ResultKind::Table:
            break;
    }
    return MemoryFormat::Table;
}

std::string DefaultResultName(std::string_view sampleFileName, ResultKind kind) {
    std::string name(WithoutExtension(sampleFileName));
    name += ResultSuffix(kind);
    name += ".dat";
    return name;
}

void WriteResultFile(const std::string& path, ResultKind kind, const ConversionTable& table,
                     LineEnd eol) {
    OutputFile file(path);
    const MemoryFormat format = ResultFormat(kind);
    const WordFormat window;
    std::string chunk;
    chunk.reserve(1 << 16);
    for (std::size_t i = 0; i < table.count(); ++i) {
        AppendWordLine(chunk, format, i + 1, table.values[i],
                       static_cast<std::uint64_t>(table.codes[i]), window, eol);
        if (chunk.size() >= (1 << 16) - 512) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.commit();
}

}  // namespace veltral
