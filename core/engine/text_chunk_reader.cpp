// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/text_chunk_reader.h"

#include <algorithm>
#include <cstring>

#include "files/sample_text.h"
#include "words/decimal_scanner.h"
#include "words/shown_token.h"

namespace veltral {
namespace {

// The index just after the last whitespace byte of [begin, end), counted
// from `base`; 0 when there is none.
std::size_t EndOfLastSpace(const char* base, const char* begin, const char* end) noexcept {
    for (const char* p = end; p != begin; --p) {
        if (IsSampleSpace(p[-1])) return static_cast<std::size_t>(p - base);
    }
    return 0;
}

void Keep(std::string& kept, const char* begin, const char* end) {
    const std::size_t room = kTokenTextKept - std::min(kept.size(), kTokenTextKept);
    kept.append(begin, std::min(room, static_cast<std::size_t>(end - begin)));
}

}  // namespace

TextChunkReader::TextChunkReader(ByteSource& source, std::size_t chunkBytes, char separator,
                                 bool fillChunks)
    : source_(source),
      chunkBytes_(std::max<std::size_t>(chunkBytes, 4)),
      separator_(separator),
      fillChunks_(fillChunks),
      carry_(new char[chunkBytes_]) {}

std::size_t TextChunkReader::readMore(char* buffer, std::size_t filled) {
    if (textEnded_ || filled >= chunkBytes_) return 0;
    std::size_t got = source_.read(buffer + filled, chunkBytes_ - filled);
    if (got == 0) {
        textEnded_ = true;
        return 0;
    }
    bytesRead_ += got;
    if (const char* stop = FindEndOfText(buffer + filled, got)) {
        got = static_cast<std::size_t>(stop - (buffer + filled));
        textEnded_ = true;
    }
    return got;
}

bool TextChunkReader::next(char* buffer, TextChunk& chunk) {
    if (ended_) return false;
    std::memcpy(buffer, carry_.get(), carried_);
    std::size_t filled = carried_;
    carried_ = 0;
    std::size_t start = 0;
    if (atStart_) {
        atStart_ = false;
        start = ReadPastByteOrderMark(buffer, filled, [&] { return readMore(buffer, filled); });
    }
    std::size_t cut = EndOfLastSpace(buffer, buffer + start, buffer + filled);
    while ((fillChunks_ || cut == 0) && filled < chunkBytes_ && !textEnded_) {
        const std::size_t got = readMore(buffer, filled);
        if (got == 0) break;
        cut = std::max(cut, EndOfLastSpace(buffer, buffer + filled, buffer + filled + got));
        filled += got;
    }
    chunk.longToken = false;
    chunk.begin = buffer + start;
    if (textEnded_) {
        chunk.end = buffer + filled;
        ended_ = true;
    } else if (cut > start) {
        chunk.end = buffer + cut;
        carried_ = filled - cut;
        std::memcpy(carry_.get(), buffer + cut, carried_);
    } else {
        readLongToken(buffer, start, filled, chunk);
    }
    chunk.endOffset = bytesRead_ - carried_;
    if (chunk.begin == chunk.end && !chunk.longToken) return false;  // nothing but the end
    return true;
}

void TextChunkReader::readLongToken(char* buffer, std::size_t start, std::size_t filled,
                                    TextChunk& chunk) {
    DecimalScanner scanner(separator_);
    std::string& kept = chunk.longText;
    kept.clear();
    Keep(kept, buffer + start, buffer + filled);
    bool valid = scanner.feed(std::string_view(buffer + start, filled - start));
    bool goesOn = true;
    // A token that cannot be a number is read only as far as its message shows.
    while (goesOn && (valid || kept.size() < kTokenTextKept)) {
        const std::size_t got = readMore(buffer, 0);
        if (got == 0) break;
        const char* const end = SampleTokenEnd(buffer, buffer + got);
        Keep(kept, buffer, end);
        if (valid)
            valid = scanner.feed(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        if (end != buffer + got) {
            goesOn = false;
            carried_ = static_cast<std::size_t>(buffer + got - end);
            std::memcpy(carry_.get(), end, carried_);
        }
    }
    chunk.longToken = true;
    chunk.begin = chunk.end = buffer;
    chunk.longValue = 0.0;
    chunk.longStatus = valid ? scanner.finish(chunk.longValue) : ParseStatus::Invalid;
    // Nothing after a bad token is wanted.
    if (chunk.longStatus != ParseStatus::Ok || (textEnded_ && carried_ == 0)) ended_ = true;
    if (chunk.longStatus != ParseStatus::Ok) carried_ = 0;
}

std::uint64_t CountTokenStarts(const char* begin, const char* end, bool afterSpace) noexcept {
    if (begin == end) return 0;
    const auto* const p = reinterpret_cast<const unsigned char*>(begin);
    const auto size = static_cast<std::size_t>(end - begin);
    std::uint64_t count = !IsSampleSpaceByte(p[0]) && afterSpace ? 1 : 0;
    // A byte that is no whitespace after one that is, summed in blocks
    // whose sums fit 32 bits, so that the sum runs in narrow lanes.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    for (std::size_t start = 1; start < size; start += kBlock) {
        const std::size_t stop = std::min(size, start + kBlock);
        std::uint32_t starts = 0;
        // A bitwise and of the two as integers, not `&&`: no branch, so the
        // loop vectorises.
        for (std::size_t i = start; i < stop; ++i) {
            starts += static_cast<std::uint32_t>(!IsSampleSpaceByte(p[i])) &
                      static_cast<std::uint32_t>(IsSampleSpaceByte(p[i - 1]));
        }
        count += starts;
    }
    return count;
}

std::uint64_t CountTokens(const TextChunk& chunk) noexcept {
    return chunk.longToken ? 1 : CountTokenStarts(chunk.begin, chunk.end, true);
}

}  // namespace veltral
