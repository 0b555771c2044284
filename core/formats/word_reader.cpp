// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/word_reader.h"

#include <stdexcept>

#include "files/input_file.h"
#include "formats/format_table.h"

namespace veltral {

bool IsReadableFormat(MemoryFormat format) noexcept { return RowOf(format).makeReader != nullptr; }

std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, int fd, const std::string& name,
                                           const WordReadOptions& options) {
    const FormatRow& row = RowOf(format);
    if (row.makeReader == nullptr) {
        throw std::invalid_argument("format '" + std::string(row.name) + "' cannot be read back");
    }
    return row.makeReader(format, fd, name, options);
}

std::vector<std::uint64_t> ReadWordFile(const std::string& path, MemoryFormat format,
                                        const WordReadOptions& options) {
    InputFile file(path);
    const std::unique_ptr<WordReader> reader = MakeWordReader(format, file.fd(), path, options);
    std::vector<std::uint64_t> words;
    std::uint64_t word = 0;
    while (reader->next(word)) words.push_back(word);
    return words;
}

}  // namespace veltral
