// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "files/byte_source.h"
#include "files/marked_text_source.h"

namespace veltral {

// A piece of a word file's text.
struct WordChunk {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool last = false;            // the text ends with it
    std::uint64_t endOffset = 0;  // input bytes up to its end, for the progress line
};

// Cuts the text of a word file, as it is but for a byte-order mark at its
// start (MarkedTextSource), into chunks of at most `chunkBytes` bytes: each
// ends just after the last line feed of the bytes in hand, else after their
// last white space, else (a run longer than a chunk) where they end. Where
// a chunk may be read apart from the text before it is for the reader of
// the format to tell (WordLineParser::leavesAtRest). The last chunk, which
// may be empty, says so.
//
// A file's chunks are filled up to chunkBytes; a stream's end as soon as the
// bytes in hand hold white space, so that output follows input as it comes.
class WordChunkReader {
  public:
    // `source` stays the caller's; `chunkBytes` is at least 1. Without
    // `textStart` the source begins inside a text (a mark there is text).
    WordChunkReader(ByteSource& source, std::size_t chunkBytes, bool fillChunks,
                    bool textStart = true);

    std::size_t chunkBytes() const noexcept { return chunkBytes_; }

    // Reads the next chunk into `buffer`, which has room for chunkBytes()
    // bytes and holds the chunk's text until the caller is done with it.
    // Returns false after the last chunk. Throws FileError when reading
    // fails.
    bool next(char* buffer, WordChunk& chunk);

    // True once the last chunk has been read.
    bool ended() const noexcept { return ended_; }
    // Stops a read of the source that waits, from another thread.
    void cancel() noexcept { source_.cancel(); }

  private:
    MarkedTextSource source_;  // the text after a byte-order mark
    std::size_t chunkBytes_;
    bool fillChunks_;
    std::unique_ptr<char[]> carry_;  // the start of the next chunk
    std::size_t carried_ = 0;
    bool textEnded_ = false;
    bool ended_ = false;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace veltral
