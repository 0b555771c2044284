// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/word_reader.h"

#include <stdexcept>

#include "files/input_file.h"
#include "formats/format_table.h"
#include "formats/scanned_word_reader.h"
#include "formats/word_list_lines.h"

namespace veltral {

// Turns a format into a reader of its words through one table of maker functions. MakeWordReader
// looks up the maker and calls it on a byte source; given a descriptor instead, it wraps the
// descriptor in a source and forwards each call to the reader made on it. ReadWordFile opens a
// path and drains such a reader into a vector. The base class defaults describe a reader without
// plain lines, which can be read only from start to end through next().
std::unique_ptr<WordListLines> WordReader::listLines() const { return nullptr; }
TextPoint WordReader::point() const noexcept { return {}; }
std::unique_ptr<WordReader> WordReader::resumeAt(ByteSource&, const TextPoint&,
                                                 std::uint64_t) const {
    // Reached only when a caller resumes without having got plain lines from listLines(). A reader
    // that overrides listLines() must override this and point() as well.
    throw std::logic_error("a reader without plain lines resumed");
}

namespace {

using ReaderMaker = std::unique_ptr<WordReader> (*)(MemoryFormat format, ByteSource& source,
                                                    const WordReadOptions& options);

// The readers that read one format only, in the table's shape.
template <auto Make>
std::unique_ptr<WordReader> OnlyReader(MemoryFormat, ByteSource& source,
                                       const WordReadOptions& options) {
    // The format is dropped because Make handles just one. Makers that serve several formats, such
    // as MakeCoeReader, take the format themselves and stand in the table directly.
    return Make(source, options);
}

// A format is readable exactly when it has a row, so adding a row also changes what
// IsReadableFormat answers.
struct ReaderRow {
    MemoryFormat format;
    ReaderMaker make;
};

using enum MemoryFormat;
using detail::MakeLineWordReader;

// The reader of each format that is read back, apart from the format table
// (format_table.cpp) so that a program that writes alone links none.
constexpr ReaderRow kReaders[] = {
    {Hex, MakeLineWordReader},
    {Bin, MakeLineWordReader},
    {Table, MakeLineWordReader},
    {Levels, MakeLineWordReader},
    {Csv, OnlyReader<detail::MakeCsvReader>},
    {Memh, MakeLineWordReader},
    {Memb, MakeLineWordReader},
    {XilinxMem, OnlyReader<detail::MakeXilinxMemReader>},
    {C, OnlyReader<detail::MakeCArrayReader>},
    {Npy, OnlyReader<detail::MakeNpyReader>},
    {Coe, detail::MakeCoeReader},
    {CoeFir, detail::MakeCoeReader},
    {Mif, OnlyReader<detail::MakeMifReader>},
    {LatticeMem, OnlyReader<detail::MakeLatticeMemReader>},
    {Ihex, OnlyReader<detail::MakeIntelHexReader>},
    {QuartusHex, OnlyReader<detail::MakeQuartusHexReader>},
    {Vhdl, OnlyReader<detail::MakeVhdlArrayReader>},
    {Sv, OnlyReader<detail::MakeSvArrayReader>},
};

// The reader of `format`; null for a format that is not read back.
ReaderMaker ReaderOf(MemoryFormat format) noexcept {
    for (const ReaderRow& row : kReaders) {
        if (row.format == format) return row.make;
    }
    // Null is an ordinary answer here: IsReadableFormat reports it as false, and MakeWordReader
    // turns it into an exception.
    return nullptr;
}

// A reader with the descriptor it reads, as a source of its own.
class DescriptorWordReader : public WordReader {
  public:
    // The format is looked up while the members are being built, so one that cannot be read back
    // throws from this constructor.
    DescriptorWordReader(MemoryFormat format, int fd, const std::string& name,
                         const WordReadOptions& options)
        : file_(InputFile::Borrowed(fd, name)), reader_(MakeWordReader(format, file_, options)) {}

    bool next(std::uint64_t& word) override { return reader_->next(word); }
    std::uint64_t bytesRead() const noexcept override { return reader_->bytesRead(); }
    std::unique_ptr<WordListLines> listLines() const override { return reader_->listLines(); }
    TextPoint point() const noexcept override { return reader_->point(); }
    std::unique_ptr<WordReader> resumeAt(ByteSource& source, const TextPoint& at,
                                         std::uint64_t words) const override {
        // The resumed reader takes its bytes from the source passed in, not from file_.
        return reader_->resumeAt(source, at, words);
    }

  private:
    // Must stay declared before reader_, which reads from it: members are built in this order and
    // destroyed in reverse, so the source outlives its reader.
    InputFile file_;
    std::unique_ptr<WordReader> reader_;
};

}  // namespace

bool IsReadableFormat(MemoryFormat format) noexcept { return ReaderOf(format) != nullptr; }

std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, ByteSource& source,
                                           const WordReadOptions& options) {
    const ReaderMaker make = ReaderOf(format);
    if (make == nullptr) {
        // Thrown before any maker runs, so nothing has been read from the source.
        throw std::invalid_argument("format '" + std::string(RowOf(format).name) +
                                    "' cannot be read back");
    }
    return make(format, source, options);
}

std::unique_ptr<WordReader> MakeWordReader(MemoryFormat format, int fd, const std::string& name,
                                           const WordReadOptions& options) {
    return std::make_unique<DescriptorWordReader>(format, fd, name, options);
}

// All or nothing: an error at a late word leaves by exception, and the words gathered before it
// are discarded. A file without words gives an empty vector.
std::vector<std::uint64_t> ReadWordFile(const std::string& path, MemoryFormat format,
                                        const WordReadOptions& options) {
    InputFile file(path);
    // Declared after `file` so that it is destroyed first, as the source must outlive its reader.
    const std::unique_ptr<WordReader> reader = MakeWordReader(format, file, options);
    std::vector<std::uint64_t> words;
    std::uint64_t word = 0;
    while (reader->next(word)) words.push_back(word);
    return words;
}

}  // namespace veltral
