// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/result_files.h"

#include "files/file_name.h"
#include "files/output_file.h"
#include "formats/format_table.h"
#include "formats/word_lines.h"

namespace veltral {

MemoryFormat ResultFormat(ResultKind kind) noexcept {
    constexpr MemoryFormat kFormats[] = {MemoryFormat::Hex, MemoryFormat::Bin, MemoryFormat::Table};
    return kFormats[static_cast<std::size_t>(kind)];
}

std::string_view ResultSuffix(ResultKind kind) noexcept {
    return RowOf(ResultFormat(kind)).resultSuffix;
}

std::string DefaultResultName(std::string_view sampleFileName, ResultKind kind) {
    std::string name(WithoutExtension(sampleFileName));
    name += ResultSuffix(kind);
    name += RowOf(ResultFormat(kind)).extension;
    return name;
}

void WriteResultFile(const std::string& path, ResultKind kind, const ConversionTable& table,
                     std::optional<LineEnd> eol) {
    OutputFile file(path);
    const MemoryFormat format = ResultFormat(kind);
    const LineEnd lineEnd = eol.value_or(DefaultLineEnd(format));
    const WordFormat window;
    std::string chunk;
    chunk.reserve(1 << 16);
    for (std::size_t i = 0; i < table.count(); ++i) {
        AppendWordLine(chunk, format, i + 1, table.values[i],
                       static_cast<std::uint64_t>(table.codes[i]), window, lineEnd);
        if (chunk.size() >= (1 << 16) - 512) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.commit();
}

}  // namespace veltral
