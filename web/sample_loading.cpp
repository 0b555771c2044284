// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "sample_loading.h"

#include <algorithm>

#include "engine/parallel_blocks.h"
#include "files/sample_file.h"

namespace veltral::web {

SampleLoading::SampleLoading(std::shared_ptr<SampleBytes> bytes, std::uint64_t size, int threads)
    : bytes_(std::move(bytes)),
      size_(size),
      threads_(std::max(threads, 1)),
      source_(*bytes_),
      reader_(source_, kChunkBytes),
      pieces_(static_cast<std::size_t>(threads_)) {
    for (Piece& piece : pieces_) piece.buffer.reset(new char[kChunkBytes]);
}

// The values take 8 bytes a sample, so their array is allocated once at the
// size the first piece's density foresees, with a little room to spare,
// rather than grown by doubling, which would hold the old array and the new
// one at once.
void SampleLoading::foresee(std::uint64_t textBytes) {
    foreseen_ = true;
    if (size_ == 0 || textBytes == 0 || values_.empty()) return;
    const double perByte = static_cast<double>(values_.size()) / static_cast<double>(textBytes);
    const double expected = perByte * static_cast<double>(size_) * 1.02 + 1024;
    values_.reserve(static_cast<std::size_t>(expected));
}

bool SampleLoading::read(Piece& piece) {
    if (done_ || !reader_.next(piece.buffer.get(), piece.chunk)) {
        done_ = true;
        return false;
    }
    if (reader_.ended()) done_ = true;
    return true;
}

void SampleLoading::scan(Piece& piece, std::vector<double>& values) const {
    ScanCursor cursor(piece.chunk);
    piece.fault = SampleFault{};
    ScanSamples(piece.chunk, cursor, '.', piece.fault,
                [&values](double value, std::string_view, std::size_t) {
                    values.push_back(value);
                    return Take::Next;
                });
    piece.lines = cursor.lines;
}

// The piece's mark joins the chunks', its samples being those from `first`
// on; a fault in it ends the loading with its line counted from the file's
// start.
void SampleLoading::take(const Piece& piece, std::size_t first) {
    if (piece.fault.kind != SampleFault::Kind::None) {
        done_ = true;
        throw TokenError(piece.fault.token, lines_ + piece.fault.line);
    }
    SampleTable::ChunkMark mark;
    mark.firstSample = first;
    mark.linesBefore = lines_;
    if (chunks_.empty()) {
        nextOffset_ = static_cast<std::uint64_t>(piece.chunk.begin - piece.buffer.get());
    }
    mark.offset = nextOffset_;
    mark.length = static_cast<std::size_t>(piece.chunk.end - piece.chunk.begin);
    mark.longToken = piece.chunk.longToken;
    if (piece.chunk.longToken) mark.longText = piece.chunk.longText;
    nextOffset_ = piece.chunk.endOffset;
    chunks_.push_back(std::move(mark));
    lines_ += piece.lines;
    if (!foreseen_) foresee(piece.chunk.endOffset);
}

bool SampleLoading::step(std::size_t bytes) {
    const std::uint64_t stop = reader_.bytesRead() + bytes;
    while (!done_ && reader_.bytesRead() < stop) {
        if (threads_ == 1) {  // one piece, scanned straight into the table
            Piece& piece = pieces_[0];
            if (!read(piece)) break;
            const std::size_t first = values_.size();
            scan(piece, values_);
            take(piece, first);
            continue;
        }
        // As many pieces as threads, read here (the source is this
        // thread's), scanned side by side and taken in their order.
        std::size_t count = 0;
        while (count < pieces_.size() && read(pieces_[count])) ++count;
        ForEachBlock(count, 1, threads_, [this](std::size_t begin, std::size_t, std::size_t) {
            pieces_[begin].values.clear();
            scan(pieces_[begin], pieces_[begin].values);
        });
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t first = values_.size();
            values_.insert(values_.end(), pieces_[i].values.begin(), pieces_[i].values.end());
            take(pieces_[i], first);
        }
    }
    return !done_;
}

std::unique_ptr<SampleTable> SampleLoading::take() {
    return std::make_unique<SampleTable>(bytes_, std::move(values_), std::move(chunks_));
}

}  // namespace veltral::web
