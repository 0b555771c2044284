// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <memory>

#include "files/marked_text_source.h"
#include "formats/scanned_word_reader.h"
#include "formats/word_line_parser.h"

namespace veltral::detail {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kBlockWords = std::size_t{1} << 12;

// hex, memh, bin, memb (one word per token) and table (a value, the hex
// word and its binary digits per line), read through WordLineParser block
// by block.
class LineWordReader : public WordReader {
  public:
    LineWordReader(MemoryFormat format, ByteSource& source, const WordReadOptions& options)
        : source_(source),
          parser_(format, options.word, options.valueFields),
          block_(new char[kBlockBytes]),
          words_(new std::uint64_t[kBlockWords]) {}

    bool next(std::uint64_t& word) override {
        while (taken_ == count_) {
            if (parser_.fault()) throw *parser_.fault();
            if (at_ != end_) {
                at_ = parser_.read(at_, end_, words_.get(), kBlockWords, count_);
            } else if (!ended_) {
                const std::size_t got = source_.read(block_.get(), kBlockBytes);
                bytesRead_ += got;
                ended_ = got == 0;
                at_ = block_.get();
                end_ = at_ + got;
                count_ = 0;
            } else if (!finished_) {
                finished_ = true;
                count_ = parser_.finish(words_.get());
            } else {
                return false;
            }
            taken_ = 0;
        }
        word = words_[taken_++];
        return true;
    }

    std::uint64_t bytesRead() const noexcept override { return source_.markLength() + bytesRead_; }

  private:
    MarkedTextSource source_;  // the text after a byte-order mark
    WordLineParser parser_;
    std::unique_ptr<char[]> block_;
    const char* at_ = nullptr;  // the block's bytes not yet read
    const char* end_ = nullptr;
    bool ended_ = false;
    bool finished_ = false;
    std::unique_ptr<std::uint64_t[]> words_;  // the words read, taken_ of them handed out
    std::size_t count_ = 0;
    std::size_t taken_ = 0;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace

std::unique_ptr<WordReader> MakeLineWordReader(MemoryFormat format, ByteSource& source,
                                               const WordReadOptions& options) {
    return std::make_unique<LineWordReader>(format, source, options);
}

}  // namespace veltral::detail
