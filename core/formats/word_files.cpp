// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/word_files.h"

#include <stdexcept>

#include "files/output_file.h"
#include "words/word_arrays.h"
#include "words/word_value.h"

namespace veltral {

template <typename Word>
void WriteWordFile(const std::string& path, const MemoryLayout& layout, std::span<const Word> words,
                   std::span<const double> values) {
    CheckWords(words, layout.word);
    if (!values.empty() && values.size() != words.size()) {
        throw std::invalid_argument(std::to_string(values.size()) + " values for " +
                                    std::to_string(words.size()) + " words");
    }
    CheckNumbers(values);  // a NaN has no text in a grid or a table
    const bool ownValues = values.empty() && ShowsValues(layout.format);
    OutputFile file(path);
    const std::unique_ptr<MemoryFileWriter> writer = MakeMemoryFileWriter(layout);
    std::string chunk;
    writer->begin(chunk, words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto word = static_cast<std::uint64_t>(words[i]);
        const double value =
            ownValues ? WordValue(word, layout.word) : (values.empty() ? 0.0 : values[i]);
        writer->append(chunk, i + 1, value, word);
        if (chunk.size() >= (1 << 16)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    writer->finish(chunk);
    file.write(chunk);
    file.commit();
}

#define VELTRAL_WRITE_WORD_FILE(Word)                                                           \
    template void WriteWordFile(const std::string&, const MemoryLayout&, std::span<const Word>, \
                                std::span<const double>);
VELTRAL_WRITE_WORD_FILE(std::int8_t)
VELTRAL_WRITE_WORD_FILE(std::int16_t)
VELTRAL_WRITE_WORD_FILE(std::int32_t)
VELTRAL_WRITE_WORD_FILE(std::int64_t)
VELTRAL_WRITE_WORD_FILE(std::uint8_t)
VELTRAL_WRITE_WORD_FILE(std::uint16_t)
VELTRAL_WRITE_WORD_FILE(std::uint32_t)
VELTRAL_WRITE_WORD_FILE(std::uint64_t)
#undef VELTRAL_WRITE_WORD_FILE

}  // namespace veltral
