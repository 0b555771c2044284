// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/word_chunk_reader.h"
#include "files/input_file.h"

namespace veltral {

// Where a chunk of a file's text lies: `size` bytes from `offset`.
struct ChunkPlace {
    std::uint64_t offset = 0;
    std::size_t size = 0;
};

// Cuts the text of a regular file from `offset` on into chunks of at most
// `chunkBytes` bytes, each read at its place (InputFile::readAt), so that
// the bytes of a chunk whose end is known may be read later, on another
// thread. A chunk ends just after the last line feed of its chunkBytes
// bytes, else after their last white space, else where they end, as
// WordChunkReader cuts; the last chunk, which may be empty, ends with the
// file.
class PlacedWordChunks {
  public:
    // `file` stays the caller's; `chunkBytes` is at least 1.
    PlacedWordChunks(const InputFile& file, std::uint64_t offset, std::size_t chunkBytes) noexcept;

    // The next chunk's place, found by reading only the last bytes before
    // its largest end (at most kProbeBytes of them), when they hold a line
    // feed: then true, and the chunk is not the last. Otherwise false, and
    // nothing is taken: next() reads the chunk. Throws FileError when
    // reading fails.
    bool nextPlace(ChunkPlace& place);

    // Reads the next chunk into `buffer` (room for chunkBytes bytes).
    // Returns false after the last chunk. Throws FileError when reading
    // fails.
    bool next(char* buffer, WordChunk& chunk);

    // Reads the chunk at `place` into `buffer`. Throws FileError when
    // reading fails, and std::runtime_error when the file no longer holds
    // the chunk's bytes.
    static void Read(const InputFile& file, const ChunkPlace& place, char* buffer,
                     WordChunk& chunk);

    bool ended() const noexcept { return ended_; }

    // The most bytes nextPlace() reads to find a chunk's end.
    static constexpr std::size_t kProbeBytes = 4096;

  private:
    const InputFile& file_;
    std::uint64_t offset_;  // the next chunk's first byte
    std::size_t chunkBytes_;
    bool ended_ = false;
};

}  // namespace veltral
