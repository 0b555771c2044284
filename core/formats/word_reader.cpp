// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/word_reader.h"

#include "files/input_file.h"
#include "formats/scanned_word_reader.h"

namespace veltral {

bool IsReadableFormat(MemoryFormat format) noexcept {
    return format != MemoryFormat::Grid && format != MemoryFormat::Values;
}

std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, int fd, const std::string& name,
                                           const WordReadOptions& options) {
    switch (format) {
        case MemoryFormat::Coe:
        case MemoryFormat::CoeFir:
            return detail::MakeCoeReader(format, fd, name, options);
        case MemoryFormat::Mif:
            return detail::MakeMifReader(fd, name, options);
        case MemoryFormat::Ihex:
            return detail::MakeIntelHexReader(fd, name, options);
        case MemoryFormat::C:
            return detail::MakeCArrayReader(fd, name, options);
        case MemoryFormat::Vhdl:
            return detail::MakeVhdlArrayReader(fd, name, options);
        case MemoryFormat::Sv:
            return detail::MakeSvArrayReader(fd, name, options);
        default:
            return detail::MakeLineWordReader(format, fd, name, options);
    }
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
