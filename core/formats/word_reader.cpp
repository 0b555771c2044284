// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/word_reader.h"

#include <stdexcept>

#include "files/input_file.h"
#include "formats/format_table.h"

namespace veltral {

bool IsReadableFormat(MemoryFormat format) noexcept { return RowOf(format).makeReader != nullptr; }

namespace {

// A reader with the descriptor it reads, as a source of its own.
class DescriptorWordReader : public WordReader {
  public:
    DescriptorWordReader(MemoryFormat format, int fd, const std::string& name,
                         const WordReadOptions& options)
        : file_(InputFile::Borrowed(fd, name)), reader_(MakeWordReader(format, file_, options)) {}

    bool next(std::uint64_t& word) override { return reader_->next(word); }
    std::uint64_t bytesRead() const noexcept override { return reader_->bytesRead(); }

  private:
    InputFile file_;
    std::unique_ptr<WordReader> reader_;
};

}  // namespace

std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, ByteSource& source,
                                           const WordReadOptions& options) {
    const FormatRow& row = RowOf(format);
    if (row.makeReader == nullptr) {
        throw std::invalid_argument("format '" + std::string(row.name) + "' cannot be read back");
    }
    return row.makeReader(format, source, options);
}

std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, int fd, const std::string& name,
                                           const WordReadOptions& options) {
    return std::make_unique<DescriptorWordReader>(format, fd, name, options);
}

std::vector<std::uint64_t> ReadWordFile(const std::string& path, MemoryFormat format,
                                        const WordReadOptions& options) {
    InputFile file(path);
    const std::unique_ptr<WordReader> reader = MakeWordReader(format, file, options);
    std::vector<std::uint64_t> words;
    std::uint64_t word = 0;
    while (reader->next(word)) words.push_back(word);
    return words;
}

}  // namespace veltral
