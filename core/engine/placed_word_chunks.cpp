// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/placed_word_chunks.h"

#include <algorithm>
#include <stdexcept>

#include "files/sample_text.h"

namespace veltral {
namespace {

// Reads up to `size` bytes from `offset`, fewer only at the file's end.
std::size_t ReadFull(const InputFile& file, std::uint64_t offset, char* buffer, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const std::size_t n = file.readAt(offset + got, buffer + got, size - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

}  // namespace

PlacedWordChunks::PlacedWordChunks(const InputFile& file, std::uint64_t offset,
                                   std::size_t chunkBytes) noexcept
    : file_(file), offset_(offset), chunkBytes_(std::max<std::size_t>(chunkBytes, 1)) {}

bool PlacedWordChunks::nextPlace(ChunkPlace& place) {
    if (ended_) return false;
    char probe[kProbeBytes];
    const std::size_t size = std::min(kProbeBytes, chunkBytes_);
    const std::uint64_t from = offset_ + (chunkBytes_ - size);
    // Short of the probe's bytes, the file ends within the chunk.
    if (ReadFull(file_, from, probe, size) < size) return false;
    const char* const afterLineFeed =
        std::find(std::make_reverse_iterator(probe + size), std::make_reverse_iterator(probe), '\n')
            .base();
    if (afterLineFeed == probe) return false;
    place.offset = offset_;
    place.size = (chunkBytes_ - size) + static_cast<std::size_t>(afterLineFeed - probe);
    offset_ += place.size;
    return true;
}

bool PlacedWordChunks::next(char* buffer, WordChunk& chunk) {
    if (ended_) return false;
    const std::size_t got = ReadFull(file_, offset_, buffer, chunkBytes_);
    std::size_t cut = got;
    if (got == chunkBytes_) {
        const auto last = [&](auto&& is) {
            for (std::size_t i = got; i > 0; --i) {
                if (is(buffer[i - 1])) return i;
            }
            return std::size_t{0};
        };
        cut = last([](char c) { return c == '\n'; });
        if (cut == 0) cut = last(IsSampleSpace);
        if (cut == 0) cut = got;
    } else {
        ended_ = true;
    }
    chunk.begin = buffer;
    chunk.end = buffer + cut;
    chunk.last = ended_;
    offset_ += cut;
    chunk.endOffset = offset_;
    return true;
}

void PlacedWordChunks::Read(const InputFile& file, const ChunkPlace& place, char* buffer,
                            WordChunk& chunk) {
    if (ReadFull(file, place.offset, buffer, place.size) < place.size) {
        throw std::runtime_error(file.name() + ": the input changed while it was read");
    }
    chunk.begin = buffer;
    chunk.end = buffer + place.size;
    chunk.last = false;
    chunk.endOffset = place.offset + place.size;
}

}  // namespace veltral
