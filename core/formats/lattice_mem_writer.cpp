// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <stdexcept>

#include "formats/lattice_mem_layout.h"
#include "formats/memory_file_writers.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

// Lattice's memory-initialisation file (.mem) in its Hex format, as Lattice
// documents it: the header lines "#Format=Hex", "#Depth=COUNT",
// "#Width=N", "#AddrRadix=3", "#DataRadix=3" and "#Data" (no comment
// among them), then a comment naming the words and each word's ceil(N/4)
// hex digits on a line of its own, address 0 first. A depth outside 1 to
// 65536, the documented range, throws std::length_error.
class LatticeMemWriter : public WordTextWriter<kWordDigitsMaxLength + 4> {
  public:
    explicit LatticeMemWriter(const MemoryLayout& layout) : layout_(layout) {}

    void begin(std::string& out, std::uint64_t count) override {
        if (count < kLatticeMinDepth || count > kLatticeMaxDepth) {
            throw std::length_error("lattice-mem holds 1 to 65536 words, not " +
                                    std::to_string(count));
        }
        line(out, "#Format=Hex");
        line(out, "#Depth=" + std::to_string(count));
        line(out, "#Width=" + std::to_string(layout_.word.bits));
        line(out, "#AddrRadix=3");
        line(out, "#DataRadix=3");
        line(out, "#Data");
        line(out, "# " + DescribeLayout(layout_));
    }

    char* putWord(char* out, std::uint64_t, double, std::uint64_t word) const noexcept override {
        return PutLineEnd(PutHexDigits(out, word, layout_.word.hexDigits()), layout_.eol);
    }

  private:
    void line(std::string& out, std::string_view text) const {
        AppendTextLine(out, text, layout_.eol);
    }

    MemoryLayout layout_;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeLatticeMemWriter(const MemoryLayout& layout) {
    return std::make_unique<LatticeMemWriter>(layout);
}

}  // namespace veltral::detail
