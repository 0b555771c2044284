// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/byte_source.h"
#include "words/number_text.h"

namespace veltral {

// A piece of a sample file's text that holds whole tokens, so that it can be
// read apart from the others.
struct TextChunk {
    // The text: whole tokens and the whitespace around them; the byte-order
    // mark and the end-of-text byte are never in it.
    const char* begin = nullptr;
    const char* end = nullptr;
    // A token longer than a chunk is read whole by the reader, in bounded
    // memory, and stands alone in its chunk (begin == end): its number, or
    // why it is none, and its first kTokenTextKept bytes for messages. It
    // never holds a line feed.
    bool longToken = false;
    ParseStatus longStatus = ParseStatus::Ok;
    double longValue = 0.0;
    std::string longText;
    // Input bytes up to the chunk's end, for the progress line.
    std::uint64_t endOffset = 0;
};

// Cuts the text of a sample file into chunks of at most `chunkBytes` bytes,
// each ending just after a whitespace byte (or at the end of the text), so
// that no token is split. The text's rules are TokenReader's: a UTF-8
// byte-order mark as the first three bytes is skipped; a byte 0x1A ends the
// text, and nothing after it is read. A token that does not fit a chunk is
// read through a DecimalScanner piece by piece; one that cannot be a number
// is read only as far as its message shows, and ends the text (nothing
// after a bad token is wanted).
//
// A file's chunks are filled up to chunkBytes; a stream's (a pipe, a
// terminal) end as soon as the bytes in hand hold a whitespace byte, so that
// output follows input as it comes.
class TextChunkReader {
  public:
    // `source` stays the caller's; `chunkBytes` is at least 4; `separator`
    // is the decimal point, used for long tokens; `fillChunks` false for a
    // stream.
    TextChunkReader(ByteSource& source, std::size_t chunkBytes, char separator = '.',
                    bool fillChunks = true);

    std::size_t chunkBytes() const noexcept { return chunkBytes_; }

    // Reads the next chunk into `buffer`, which has room for chunkBytes()
    // bytes and holds the chunk's text until the caller is done with it.
    // Returns false when the text has ended.
    // Throws FileError when reading fails.
    bool next(char* buffer, TextChunk& chunk);

    // True once the last chunk has been read.
    bool ended() const noexcept { return ended_; }
    // Stops a read of the source that waits, from another thread (see
    // ByteSource::cancel).
    void cancel() noexcept { source_.cancel(); }
    // Bytes taken from the source so far.
    std::uint64_t bytesRead() const noexcept { return bytesRead_; }

  private:
    // Reads into buffer[filled, chunkBytes_); returns the bytes read, 0 at
    // the end of the text. Stops the text at a 0x1A byte.
    std::size_t readMore(char* buffer, std::size_t filled);
    // The token from buffer[start] fills the chunk and goes on.
    void readLongToken(char* buffer, std::size_t start, std::size_t filled, TextChunk& chunk);

    ByteSource& source_;
    std::size_t chunkBytes_;
    char separator_;
    bool fillChunks_;
    std::unique_ptr<char[]> carry_;  // the start of the next chunk
    std::size_t carried_ = 0;
    bool atStart_ = true;
    bool textEnded_ = false;  // no more bytes to read
    bool ended_ = false;      // no more chunks
    std::uint64_t bytesRead_ = 0;
};

// The number of tokens of a chunk's text (1 for a long token).
std::uint64_t CountTokens(const TextChunk& chunk) noexcept;

// The tokens that begin in [begin, end) (whitespace as in a sample file);
// `afterSpace` tells whether the byte before `begin` is whitespace (or
// there is none). Many bytes at a time.
std::uint64_t CountTokenStarts(const char* begin, const char* end, bool afterSpace) noexcept;

}  // namespace veltral
