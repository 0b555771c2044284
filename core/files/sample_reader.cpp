#include "files/sample_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "words/shown_token.h"

namespace veltral {
namespace {

constexpr char kEndOfText = 0x1A;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Whitespace by the sample file's rules, and the end-of-text byte, as a table.
struct ByteClasses {
    bool separator[256] = {};
    constexpr ByteClasses() {
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
            separator[static_cast<unsigned char>(c)] = true;
        }
        separator[static_cast<unsigned char>(kEndOfText)] = true;
    }
};
constexpr ByteClasses kClasses;

bool EndsToken(char c) { return kClasses.separator[static_cast<unsigned char>(c)]; }

// The first byte from `p` on that ends a token, or `end`. Eight bytes at a
// time while none of them is below 0x21, the range that holds every byte
// ending a token; a word with such a byte is looked at from that byte on.
const char* TokenEnd(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighBits = 0x8080808080808080u;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The lowest byte flagged here is exactly the first one below 0x21.
            const std::uint64_t low = (word - 0x21 * kOnes) & ~word & kHighBits;
            if (low != 0) {
                p += std::countr_zero(low) / 8;
                break;
            }
            p += 8;
        }
    }
    while (p < end && !EndsToken(*p)) ++p;
    return p;
}

}  // namespace

TokenReader::TokenReader(ByteSource& source, char separator, std::size_t blockSize)
    : source_(source),
      separator_(separator),
      blockSize_(std::max<std::size_t>(blockSize, 4)),
      block_(new char[blockSize_]),
      scanner_(separator) {}

bool TokenReader::fill() {
    if (endOfText_) return false;
    const std::size_t got = source_.read(block_.get(), blockSize_);
    if (got == 0) {
        endOfText_ = true;
        pos_ = end_ = 0;
        return false;
    }
    pos_ = 0;
    end_ = got;
    bytesRead_ += got;
    if (atStart_) skipByteOrderMark();
    return true;
}

void TokenReader::skipByteOrderMark() {
    atStart_ = false;
    // Short reads may bring the first three bytes one at a time.
    while (end_ < 3 && std::memcmp(block_.get(), kByteOrderMark, end_) == 0) {
        const std::size_t got = source_.read(block_.get() + end_, blockSize_ - end_);
        if (got == 0) {
            endOfText_ = true;
            break;
        }
        end_ += got;
        bytesRead_ += got;
    }
    if (end_ >= 3 && std::memcmp(block_.get(), kByteOrderMark, 3) == 0) pos_ = 3;
}

bool TokenReader::next(double& value) {
    // Skip whitespace, counting lines. Local pointers, since every byte read
    // through a char could otherwise alias the members.
    const char* p = block_.get() + pos_;
    const char* end = block_.get() + end_;
    for (;;) {
        if (p == end) {
            if (!fill()) return false;
            p = block_.get() + pos_;
            end = block_.get() + end_;
            continue;
        }
        const char c = *p;
        if (c == kEndOfText) {
            endOfText_ = true;
            pos_ = end_ = 0;
            return false;
        }
        if (!EndsToken(c)) break;
        if (c == '\n') ++currentLine_;
        ++p;
    }
    tokenLine_ = currentLine_;
    const char* begin = p;
    p = TokenEnd(p, end);
    if (p == end) return readLongToken(begin, p, value);
    pos_ = static_cast<std::size_t>(p - block_.get());
    const std::string_view token(begin, static_cast<std::size_t>(p - begin));
    token_ = token.substr(0, kTokenTextKept);
    if (ParseNumber(token, separator_, value) == ParseStatus::Ok) return true;
    throw TokenError(std::string(token_), tokenLine_);
}

void TokenReader::keep(const char* begin, const char* end) {
    const std::size_t room = kTokenTextKept - kept_.size();
    kept_.append(begin, std::min(room, static_cast<std::size_t>(end - begin)));
}

// Moves to the token's piece in the next block: [begin, end), and whether
// it runs to the end of that block too. False at the end of the text.
bool TokenReader::nextPiece(const char*& begin, const char*& end, bool& more) {
    if (!fill()) return false;
    begin = block_.get() + pos_;
    const char* blockEnd = block_.get() + end_;
    end = TokenEnd(begin, blockEnd);
    pos_ = static_cast<std::size_t>(end - block_.get());
    more = end == blockEnd;
    return true;
}

// The token from `begin` runs to the end of its block: it is read piece by
// piece, each piece taken by the scanner and only its start kept.
bool TokenReader::readLongToken(const char* begin, const char* end, double& value) {
    kept_.clear();
    scanner_ = DecimalScanner(separator_);
    pos_ = end_;
    bool more = true;
    bool valid = true;
    do {
        keep(begin, end);
        valid = scanner_.feed(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    } while (valid && more && nextPiece(begin, end, more));
    // Not a number: read on only as far as the message shows.
    while (!valid && more && kept_.size() < kTokenTextKept && nextPiece(begin, end, more)) {
        keep(begin, end);
    }
    token_ = kept_;
    if (valid && scanner_.finish(value) == ParseStatus::Ok) return true;
    throw TokenError(kept_, tokenLine_);
}

}  // namespace veltral
