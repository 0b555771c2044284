// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/text_scanner.h"

#include <cstring>

#include "formats/word_file_messages.h"
#include "formats/word_reader.h"

namespace veltral {
namespace {

using detail::ControlByteMessage;
using detail::UnclosedCommentMessage;

constexpr std::size_t kBlockSize = 1 << 20;

bool IsSpace(int c) { return c >= 0 && !kNonSpace(c); }

}  // namespace

TextScanner::TextScanner(ByteSource& source) : source_(source), block_(new char[kBlockSize]) {}

TextScanner::TextScanner(ByteSource& source, std::size_t line, bool lineStart)
    : source_(source, false), block_(new char[kBlockSize]), line_(line), lineStart_(lineStart) {}

bool TextScanner::fill(std::size_t wanted) {
    if (end_ - pos_ >= wanted) return true;
    if (ended_) return false;
    std::memmove(block_.get(), block_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < wanted && !ended_) {
        const std::size_t got = source_.read(block_.get() + end_, kBlockSize - end_);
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
        } else if ((comments & kLineSlashComments) && c == '/' && peek(1) == '/') {
            skipComment("//", "");
        } else if ((comments & kBlockComments) && c == '/' && peek(1) == '*') {
            skipComment("/*", "*/");
        } else if ((comments & kDashComments) && c == '-' && peek(1) == '-') {
            skipComment("--", "");
        } else if ((comments & kPercentComments) && c == '%') {
            skipComment("%", "%");
        } else if ((comments & kHashComments) && c == '#') {
            skipComment("#", "");
        } else {
            return;
        }
    }
}

void TextScanner::skipComment(std::string_view opening, std::string_view closing) {
    const std::size_t line = line_;
    for (std::size_t i = 0; i < opening.size(); ++i) advance();
    if (!watched_.empty() && !noted_) {
        std::size_t at = 0;
        while (peek(at) == ' ' || peek(at) == '\t') ++at;
        std::size_t matched = 0;
        while (matched < watched_.size() &&
               peek(at + matched) == static_cast<unsigned char>(watched_[matched])) {
            ++matched;
        }
        noted_ = matched == watched_.size();
    }
    if (closing.empty()) {
        skipLine();
        return;
    }
    for (;;) {
        const int c = peek();
        if (c < 0) {
            throw WordFileError(UnclosedCommentMessage(opening), line);
        }
        if (c == static_cast<unsigned char>(closing[0]) &&
            (closing.size() == 1 || peek(1) == static_cast<unsigned char>(closing[1]))) {
            for (std::size_t i = 0; i < closing.size(); ++i) advance();
            return;
        }
        if (IsControlByte(c)) failOnControlByte();
        advance();
    }
}

void TextScanner::skipBlanks() {
    for (int c = peek(); c == ' ' || c == '\t' || c == '\r'; c = peek()) advance();
}

void TextScanner::skipLine() {
    for (int c = peek(); c >= 0 && c != '\n'; c = peek()) {
        if (IsControlByte(c)) failOnControlByte();
        advance();
    }
}

void TextScanner::failOnControlByte() {
    const char c = static_cast<char>(peek());
    throw WordFileError(ControlByteMessage(c), line_);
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
        if (token_.size() == kMaxToken) {
            truncated_ = true;
            break;
        }
        token_ += static_cast<char>(peek());
        advance();
    }
    return token_;
}

}  // namespace veltral
