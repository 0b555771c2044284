// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/word_chunk_reader.h"

#include <algorithm>
#include <cstring>

#include "files/sample_text.h"

namespace veltral {

// Each call to next() starts from the bytes the call before held back, reads on behind them, and
// cuts at the best break found. What lies past the cut waits in the carry buffer, so no byte is
// lost or given twice.
WordChunkReader::WordChunkReader(ByteSource& source, std::size_t chunkBytes, bool fillChunks,
                                 bool textStart)
    : source_(source, textStart),
      chunkBytes_(std::max<std::size_t>(chunkBytes, 1)),
      fillChunks_(fillChunks),
      carry_(new char[chunkBytes_]) {}

bool WordChunkReader::next(char* buffer, WordChunk& chunk) {
    if (ended_) return false;
    std::memcpy(buffer, carry_.get(), carried_);
    std::size_t filled = carried_;
    carried_ = 0;
    // Just after the last line feed and the last white space seen so far.
    std::size_t lineCut = 0;
    std::size_t spaceCut = 0;
    const auto look = [&](std::size_t from) {
        for (std::size_t i = filled; i > from; --i) {
            if (buffer[i - 1] == '\n') {
                lineCut = std::max(lineCut, i);
                spaceCut = std::max(spaceCut, i);
                return;
            }
            if (IsSampleSpace(buffer[i - 1])) spaceCut = std::max(spaceCut, i);
        }
    };
    // Held-back bytes may already contain a break: after "a\n", a stream's "b c" gives "b "
    // without another read.
    look(0);
    // A read never asks for zero bytes, so a result of 0 means the end. Text that exactly fills
    // the buffer is therefore not yet last; a later call finds the end.
    while (!textEnded_ && filled < chunkBytes_ && (fillChunks_ || spaceCut == 0)) {
        const std::size_t got = source_.read(buffer + filled, chunkBytes_ - filled);
        if (got == 0) {
            textEnded_ = true;
            break;
        }
        bytesRead_ += got;
        const std::size_t from = filled;
        filled += got;
        look(from);
    }
    std::size_t cut = filled;
    if (!textEnded_) cut = lineCut != 0 ? lineCut : spaceCut != 0 ? spaceCut : filled;
    carried_ = filled - cut;
    std::memcpy(carry_.get(), buffer + cut, carried_);
    chunk.begin = buffer;
    chunk.end = buffer + cut;
    chunk.last = textEnded_;
    // With 4-byte chunks and no mark, "ab\ncd" reads 4, carries 1 and ends at 3.
    chunk.endOffset = source_.markLength() + bytesRead_ - carried_;
    ended_ = textEnded_;
    return true;
}

}  // namespace veltral
