#include <cctype>
#include <cstring>

#include "formats/memory_file_writers.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

constexpr int kWordsPerLine = 8;

class CHeaderWriter : public MemoryFileWriter {
  public:
    explicit CHeaderWriter(const MemoryLayout& layout) : layout_(layout) {
        for (const char c : layout.arrayName) {
            guard_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        guard_ += "_H";
    }

    bool needsCount() const noexcept override { return true; }

    void begin(std::string& out, std::uint64_t count) override {
        count_ = count;
        Line(out, "/* " + layout_.arrayName + ": " +
                      DescribeQuantization(layout_.word, layout_.mode, layout_.overflow) +
                      ". Written by veltral-convert. */");
        Line(out, "#ifndef " + guard_);
        Line(out, "#define " + guard_);
        Line(out, "");
        Line(out, "#include <stdint.h>");
        Line(out, "");
        if (count == 0) {
            Line(out, "/* No samples: no array. */");
            return;
        }
        const int bits = layout_.word.bits;
        const char* type = bits <= 8 ? "uint8_t" : bits <= 16 ? "uint16_t" : "uint32_t";
        Line(out, std::string("static const ") + type + " " + layout_.arrayName + "[" +
                      std::to_string(count) + "] = {");
    }

    void append(std::string& out, std::uint64_t row, double, std::uint32_t word) override {
        char text[24];
        char* end = text;
        if ((row - 1) % kWordsPerLine == 0) {
            std::memcpy(end, "    ", 4);
            end += 4;
        } else {
            *end++ = ' ';
        }
        *end++ = '0';
        *end++ = 'x';
        end = PutHexDigits(end, word, layout_.word.hexDigits());
        if (row < count_) *end++ = ',';
        if (row % kWordsPerLine == 0 || row == count_) end = PutLineEnd(end, layout_.eol);
        out.append(text, static_cast<std::size_t>(end - text));
    }

    void finish(std::string& out) override {
        if (count_ > 0) Line(out, "};");
        Line(out, "");
        Line(out, "#endif");
    }

  private:
    void Line(std::string& out, std::string_view text) const {
        AppendTextLine(out, text, layout_.eol);
    }

    MemoryLayout layout_;
    std::string guard_;
    std::uint64_t count_ = 0;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeCHeaderWriter(const MemoryLayout& layout) {
    return std::make_unique<CHeaderWriter>(layout);
}

}  // namespace veltral::detail
