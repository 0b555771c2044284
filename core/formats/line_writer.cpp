// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/memory_file_writers.h"
#include "formats/word_lines.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

// The formats of one line per word (see AppendWordLine); memh and memb may
// begin with a "// DESCRIPTION" line.
class LineWriter : public MemoryFileWriter {
  public:
    explicit LineWriter(const MemoryLayout& layout) : layout_(layout) {}

    void begin(std::string& out, std::uint64_t) override {
        const bool commented =
            layout_.format == MemoryFormat::Memh || layout_.format == MemoryFormat::Memb;
        if (commented && layout_.header) {
            AppendTextLine(out, "// " + DescribeLayout(layout_), layout_.eol);
        }
    }

    void append(std::string& out, std::uint64_t row, double value, std::uint64_t word) override {
        AppendWordLine(out, layout_.format, row, value, word, layout_.word, layout_.eol, '.',
                       layout_.complex != ComplexLayout::None);
    }

  private:
    MemoryLayout layout_;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeLineWriter(const MemoryLayout& layout) {
    return std::make_unique<LineWriter>(layout);
}

}  // namespace veltral::detail
