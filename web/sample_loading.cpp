// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "sample_loading.h"

#include "engine/sample_scan.h"
#include "files/sample_file.h"

namespace veltral::web {

SampleLoading::SampleLoading(std::shared_ptr<SampleBytes> bytes, std::uint64_t size)
    : bytes_(std::move(bytes)),
      size_(size),
      source_(*bytes_),
      reader_(source_, kChunkBytes),
      buffer_(new char[kChunkBytes]) {}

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

bool SampleLoading::step(std::size_t bytes) {
    const std::uint64_t stop = reader_.bytesRead() + bytes;
    while (!done_ && reader_.bytesRead() < stop) {
        TextChunk chunk;
        if (!reader_.next(buffer_.get(), chunk)) {
            done_ = true;
            break;
        }
        SampleTable::ChunkMark mark;
        mark.firstSample = values_.size();
        mark.linesBefore = lines_;
        if (chunks_.empty()) nextOffset_ = static_cast<std::uint64_t>(chunk.begin - buffer_.get());
        mark.offset = nextOffset_;
        mark.length = static_cast<std::size_t>(chunk.end - chunk.begin);
        mark.longToken = chunk.longToken;
        if (chunk.longToken) mark.longText = chunk.longText;
        chunks_.push_back(std::move(mark));
        nextOffset_ = chunk.endOffset;

        ScanCursor cursor(chunk);
        SampleFault fault;
        const ScanEnd end = ScanSamples(chunk, cursor, '.', fault,
                                        [this](double value, std::string_view, std::size_t) {
                                            values_.push_back(value);
                                            return Take::Next;
                                        });
        if (end == ScanEnd::Fault) {
            done_ = true;
            throw TokenError(fault.token, lines_ + fault.line);
        }
        lines_ += cursor.lines;
        if (!foreseen_) foresee(chunk.endOffset);
        if (reader_.ended()) done_ = true;
    }
    return !done_;
}

std::unique_ptr<SampleTable> SampleLoading::take() {
    return std::make_unique<SampleTable>(bytes_, std::move(values_), std::move(chunks_));
}

}  // namespace veltral::web
