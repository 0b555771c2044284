// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <cstring>
#include <memory>
#include <string>

#include "formats/npy_layout.h"
#include "formats/scanned_word_reader.h"
#include "words/word_value.h"

namespace veltral::detail {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
// Longer headers are no npy file's: numpy writes some hundred bytes.
constexpr std::size_t kMostHeaderBytes = std::size_t{1} << 16;

// The header's dictionary, as numpy writes it: "{'descr': '<u2',
// 'fortran_order': False, 'shape': (3,), }" in any order, with any blanks.
class HeaderParser {
  public:
    explicit HeaderParser(std::string_view text) : text_(text) {}

    std::string descr;
    bool fortranOrder = false;
    std::vector<std::uint64_t> shape;
    bool haveDescr = false, haveOrder = false, haveShape = false;

    bool parse() {
        if (!take('{')) return false;
        while (!take('}')) {
            std::string key;
            if (!string(key) || !take(':')) return false;
            if (key == "descr") {
                if (!string(descr)) return false;
                haveDescr = true;
            } else if (key == "fortran_order") {
                if (word("True")) {
                    fortranOrder = true;
                } else if (!word("False")) {
                    return false;
                }
                haveOrder = true;
            } else if (key == "shape") {
                if (!tuple()) return false;
                haveShape = true;
            } else {
                return false;
            }
            if (!take(',') && !(blanks(), at('}'))) return false;
        }
        blanks();
        return pos_ == text_.size() && haveDescr && haveOrder && haveShape;
    }

  private:
    void blanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
            ++pos_;
        }
    }
    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool take(char c) {
        blanks();
        if (!at(c)) return false;
        ++pos_;
        return true;
    }
    bool word(std::string_view w) {
        blanks();
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    bool string(std::string& out) {
        blanks();
        if (!at('\'') && !at('"')) return false;
        const char quote = text_[pos_++];
        const std::size_t end = text_.find(quote, pos_);
        if (end == std::string_view::npos) return false;
        out = std::string(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return true;
    }
    bool tuple() {
        if (!take('(')) return false;
        while (!take(')')) {
            blanks();
            std::size_t end = pos_;
            while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') ++end;
            const auto n = ParseUnsigned(text_.substr(pos_, end - pos_), 10);
            if (!n) return false;
            shape.push_back(*n);
            pos_ = end;
            if (!take(',') && !(blanks(), at(')'))) return false;
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// npy: numpy's .npy (format version 1.0, 2.0 or 3.0) of an array of
// integers of 1, 2, 4 or 8 bytes in either byte order, of any shape, in C
// order (Fortran order only where that is the same: at most one dimension
// above 1), its elements in order: unsigned ones are the words, signed ones
// the words' levels (value = level * 2^-F, as --c-type signed writes them).
// An element that is no word (or no level) of the word is an error naming
// its index; so are data that end early or go on past the array.
class NpyReader : public WordReader {
  public:
    NpyReader(ByteSource& source, const WordReadOptions& options)
        : source_(source), word_(options.word), block_(new char[kBlockBytes]) {}

    bool next(std::uint64_t& word) override {
        if (!started_) header();
        if (index_ == count_) {
            if (fill(1))
                fail("the data go on past the array's " + std::to_string(count_) + " elements");
            return false;
        }
        if (!fill(static_cast<std::size_t>(element_.bytes))) {
            fail("the data end after " + std::to_string(index_) + " of " + std::to_string(count_) +
                 " elements");
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < element_.bytes; ++i) {
            const auto byte =
                static_cast<unsigned char>(block_[pos_ + static_cast<std::size_t>(i)]);
            bits |= std::uint64_t{byte} << (8 * (bigEndian_ ? element_.bytes - 1 - i : i));
        }
        pos_ += static_cast<std::size_t>(element_.bytes);
        word = wordOf(bits);
        ++index_;
        return true;
    }

    std::uint64_t bytesRead() const noexcept override { return bytesRead_; }

  private:
    [[noreturn]] static void fail(const std::string& message) { throw WordFileError(message, 1); }

    // At least `wanted` bytes from pos_, or false at the end of the file.
    bool fill(std::size_t wanted) {
        if (end_ - pos_ >= wanted) return true;
        std::memmove(block_.get(), block_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        while (end_ < wanted && !ended_) {
            const std::size_t got = source_.read(block_.get() + end_, kBlockBytes - end_);
            ended_ = got == 0;
            end_ += got;
            bytesRead_ += got;
        }
        return end_ >= wanted;
    }

    std::string take(std::size_t size) {
        std::string bytes;
        while (bytes.size() < size) {
            if (!fill(1)) fail("the file ends inside the npy header");
            const std::size_t n = std::min(size - bytes.size(), end_ - pos_);
            bytes.append(block_.get() + pos_, n);
            pos_ += n;
        }
        return bytes;
    }

    void header() {
        started_ = true;
        const std::string magic = take(8);
        if (magic.compare(0, 6, "\x93NUMPY") != 0)
            fail("not an npy file: no \\x93NUMPY at its start");
        const int major = static_cast<unsigned char>(magic[6]);
        if (major < 1 || major > 3)
            fail("npy format version " + std::to_string(major) + " is not 1, 2 or 3");
        const std::string length = take(major == 1 ? 2 : 4);
        std::size_t size = 0;
        for (std::size_t i = length.size(); i-- > 0;)
            size = size * 256 + static_cast<unsigned char>(length[i]);
        if (size > kMostHeaderBytes) fail("the npy header is longer than 65536 bytes");
        const std::string text = take(size);
        HeaderParser parsed(text);
        if (!parsed.parse())
            fail("the npy header is not a dictionary of descr, fortran_order and shape");
        const std::string& descr = parsed.descr;
        const bool known = descr.size() == 3 &&
                           std::string_view("<>|=").find(descr[0]) != std::string_view::npos &&
                           (descr[1] == 'u' || descr[1] == 'i') &&
                           std::string_view("1248").find(descr[2]) != std::string_view::npos;
        if (!known) fail("'" + descr + "' is not an integer type of 1, 2, 4 or 8 bytes");
        element_.isSigned = descr[1] == 'i';
        element_.bytes = descr[2] - '0';
        bigEndian_ = descr[0] == '>';
        count_ = 1;
        int large = 0;
        for (const std::uint64_t extent : parsed.shape) {
            large += extent > 1 ? 1 : 0;
            count_ = extent == 0 || count_ <= ~std::uint64_t{0} / extent ? count_ * extent
                                                                         : ~std::uint64_t{0};
        }
        if (parsed.fortranOrder && large > 1)
            fail("a Fortran-ordered array of more than one dimension is not read");
    }

    std::uint64_t wordOf(std::uint64_t bits) const {
        const int width = 8 * element_.bytes;
        if (!element_.isSigned) {
            if ((bits & ~word_.wordMask()) != 0) {
                fail("element " + std::to_string(bits) + " at index " + std::to_string(index_) +
                     " is not a " + std::to_string(word_.bits) + "-bit word");
            }
            return bits;
        }
        // Sign-extended from the element's width.
        const auto level = static_cast<std::int64_t>(width == 64 ? bits : bits << (64 - width)) >>
                           (width == 64 ? 0 : 64 - width);
        const Level of = Level::of(level);
        const std::optional<std::uint64_t> word = WordOfLevel(of.negative, of.magnitude, word_);
        if (!word) {
            fail("element " + std::to_string(level) + " at index " + std::to_string(index_) +
                 " is not a level of " + LevelRangeText(word_));
        }
        return *word;
    }

    ByteSource& source_;
    WordFormat word_;
    std::unique_ptr<char[]> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::uint64_t bytesRead_ = 0;
    bool started_ = false;
    NpyElement element_;
    bool bigEndian_ = false;
    std::uint64_t count_ = 0;
    std::uint64_t index_ = 0;
};

}  // namespace

std::unique_ptr<WordReader> MakeNpyReader(ByteSource& source, const WordReadOptions& options) {
    return std::make_unique<NpyReader>(source, options);
}

}  // namespace veltral::detail
