#include <cstring>

#include "formats/memory_file_writers.h"
#include "words/word_text.h"

namespace veltral::detail {
namespace {

class MifWriter : public MemoryFileWriter {
  public:
    explicit MifWriter(const MemoryLayout& layout) : layout_(layout) {}

    bool needsCount() const noexcept override { return true; }

    void begin(std::string& out, std::uint64_t count) override {
        Line(out, "-- " + DescribeQuantization(layout_.word, layout_.mode, layout_.overflow));
        Line(out, "DEPTH = " + std::to_string(count) + ";");
        Line(out, "WIDTH = " + std::to_string(layout_.word.bits) + ";");
        Line(out, "ADDRESS_RADIX = HEX;");
        Line(out, "DATA_RADIX = HEX;");
        Line(out, "CONTENT BEGIN");
        addressDigits_ = 1;
        for (std::uint64_t last = count > 0 ? count - 1 : 0; last > 0xF; last >>= 4) {
            ++addressDigits_;
        }
    }

    void append(std::string& out, std::uint64_t row, double, std::uint32_t word) override {
        const std::uint64_t address = row - 1;
        char line[40];
        char* end = line;
        if (addressDigits_ > 8) {
            end = PutHexDigits(end, static_cast<std::uint32_t>(address >> 32), addressDigits_ - 8);
        }
        end = PutHexDigits(end, static_cast<std::uint32_t>(address),
                           addressDigits_ > 8 ? 8 : addressDigits_);
        std::memcpy(end, " : ", 3);
        end = PutHexDigits(end + 3, word, layout_.word.hexDigits());
        *end++ = ';';
        end = PutLineEnd(end, layout_.eol);
        out.append(line, static_cast<std::size_t>(end - line));
    }

    void finish(std::string& out) override { Line(out, "END;"); }

  private:
    void Line(std::string& out, std::string_view text) const {
        AppendTextLine(out, text, layout_.eol);
    }

    MemoryLayout layout_;
    int addressDigits_ = 1;
};

}  // namespace

std::unique_ptr<MemoryFileWriter> MakeMifWriter(const MemoryLayout& layout) {
    return std::make_unique<MifWriter>(layout);
}

}  // namespace veltral::detail
