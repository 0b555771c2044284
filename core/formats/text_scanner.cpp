// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/text_scanner.h"

#include <cstring>

#include "files/descriptor.h"

namespace veltral {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

TextScanner::TextScanner(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), block_(new char[kBlockSize]) {}

bool TextScanner::fill(std::size_t wanted) {
    if (end_ - pos_ >= wanted) return true;
    if (ended_) return false;
    std::memmove(block_.get(), block_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < wanted && !ended_) {
        const std::size_t got = ReadDescriptor(fd_, block_.get() + end_, kBlockSize - end_, name_);
        if (got == 0) ended_ = true;
        end_ += got;
        bytesRead_ += got;
    }
    return end_ >= wanted;
}

void TextScanner::skipSpace(unsigned comments) {
    for (;;) {
        const int c = peek();
        if (IsSpace(c)) {
            advance();
        } else if ((comments & kSlashComments) && c == '/' && peek(1) == '/') {
            skipLine();
        } else if ((comments & kSlashComments) && c == '/' && peek(1) == '*') {
            advance();
            advance();
            while (!atEnd() && !(peek() == '*' && peek(1) == '/')) advance();
            advance();
            advance();
        } else if ((comments & kDashComments) && c == '-' && peek(1) == '-') {
            skipLine();
        } else if ((comments & kPercentComments) && c == '%') {
            advance();
            while (!atEnd() && peek() != '%') advance();
            advance();
        } else {
            return;
        }
    }
}

void TextScanner::skipBlanks() {
    for (int c = peek(); c == ' ' || c == '\t' || c == '\r'; c = peek()) advance();
}

void TextScanner::skipLine() {
    for (int c = peek(); c >= 0 && c != '\n'; c = peek()) advance();
}

std::string_view TextScanner::take(const ByteSet& set) {
    truncated_ = false;
    // The common case: the token lies whole in the block.
    std::size_t p = pos_;
    while (p < end_ && p - pos_ <= kMaxToken && set.has[static_cast<unsigned char>(block_[p])]) ++p;
    if (p < end_ && p - pos_ <= kMaxToken) {
        const std::string_view token(block_.get() + pos_, p - pos_);
        pos_ = p;
        lineStart_ = lineStart_ && token.empty();
        return token;
    }
    token_.clear();
    while (set(peek())) {
        if (token_.size() < kMaxToken) {
            token_ += static_cast<char>(peek());
        } else {
            truncated_ = true;
        }
        advance();
    }
    return token_;
}

}  // namespace veltral
