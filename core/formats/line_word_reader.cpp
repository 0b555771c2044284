#include "formats/scanned_word_reader.h"

namespace veltral::detail {
namespace {

// A token ends at white space or a "/" (which may start a comment).
constexpr ByteSet TokenBytes() {
    ByteSet set = kNonSpace;
    set.has[static_cast<unsigned char>('/')] = false;
    return set;
}
constexpr ByteSet kToken = TokenBytes();

// hex, memh (hex digits) and bin, memb (binary digits): one word per token.
class LineWordReader : public ScannedWordReader {
  public:
    LineWordReader(MemoryFormat format, int fd, const std::string& name,
                   const WordReadOptions& options)
        : ScannedWordReader(fd, name, options),
          radix_(format == MemoryFormat::Hex || format == MemoryFormat::Memh ? Radix::Hex
                                                                               : Radix::Bin) {}

    bool next(std::uint64_t& word) override {
        scanner_.skipSpace(kSlashComments);
        if (scanner_.atEnd()) return false;
        const std::size_t line = scanner_.line();
        const std::string_view token = scanner_.take(kToken);
        if (token.empty() || (scanner_.peek() >= 0 && kNonSpace(scanner_.peek()))) {
            // A byte that is not a digit, or a "/" that starts no comment.
            std::string all(token);
            all += scanner_.take(kNonSpace);
            notAWord(all, line);
        }
        word = wordOf(token, WithoutPrefix(token, radix_ == Radix::Hex ? 'x' : 'b'), radix_, line);
        return true;
    }

  private:
    Radix radix_;
};

// table: "VALUE 0xHEX BINARY" lines; the word is the hex field's, and the
// binary field must be the same word.
class TableReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    bool next(std::uint64_t& word) override {
        scanner_.skipSpace(kNoComments);
        if (scanner_.atEnd()) return false;
        const std::size_t line = scanner_.line();
        scanner_.take(kNonSpace);  // the value as read, which says nothing of the word
        const std::string hex(field(line, "the hex word"));
        word = wordOf(hex, WithoutPrefix(hex, 'x'), Radix::Hex, line);
        const std::string_view bin = field(line, "the binary word");
        if (wordOf(bin, Radix::Bin, line) != word) {
            fail(quoted(bin) + " is not the word " + quoted(hex), line);
        }
        scanner_.skipBlanks();
        if (scanner_.peek() >= 0 && scanner_.peek() != '\n') expected("the end of the line");
        return true;
    }

  private:
    std::string_view field(std::size_t line, std::string_view what) {
        scanner_.skipBlanks();
        if (scanner_.peek() < 0 || scanner_.peek() == '\n') {
            fail("expected " + std::string(what) + " on the line", line);
        }
        return scanner_.take(kNonSpace);
    }
};

}  // namespace

std::unique_ptr<WordReader> MakeLineWordReader(MemoryFormat format, int fd, const std::string& name,
                                               const WordReadOptions& options) {
    return std::make_unique<LineWordReader>(format, fd, name, options);
}

std::unique_ptr<WordReader> MakeTableReader(int fd, const std::string& name,
                                            const WordReadOptions& options) {
    return std::make_unique<TableReader>(fd, name, options);
}

}  // namespace veltral::detail
