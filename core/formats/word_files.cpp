#include "formats/word_files.h"

#include "files/output_file.h"

namespace veltral {

void WriteWordFile(const std::string& path, const MemoryLayout& layout,
                   std::span<const std::uint64_t> words, std::span<const double> values) {
    OutputFile file(path);
    const std::unique_ptr<MemoryFileWriter> writer = MakeMemoryFileWriter(layout);
    std::string chunk;
    writer->begin(chunk, words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        writer->append(chunk, i + 1, i < values.size() ? values[i] : 0.0, words[i]);
        if (chunk.size() >= (1 << 16)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    writer->finish(chunk);
    file.write(chunk);
    file.commit();
}

}  // namespace veltral
