// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/sample_reader.h"

#include <algorithm>

#include "files/sample_text.h"
#include "words/shown_token.h"

namespace veltral {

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
    pos_ = ReadPastByteOrderMark(block_.get(), end_, [&] {
        const std::size_t got = source_.read(block_.get() + end_, blockSize_ - end_);
        if (got == 0) endOfText_ = true;
        bytesRead_ += got;
        return got;
    });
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
        if (!EndsSampleToken(c)) break;
        if (c == '\n') ++currentLine_;
        ++p;
    }
    tokenLine_ = currentLine_;
    const char* begin = p;
    p = SampleTokenEnd(p, end);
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
    end = SampleTokenEnd(begin, blockEnd);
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
