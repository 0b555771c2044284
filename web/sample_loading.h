// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sample_scan.h"
#include "engine/text_chunk_reader.h"
#include "sample_bytes.h"
#include "sample_table.h"

namespace veltral::web {

// Loads a sample file into a SampleTable a piece at a time, so that the
// page's worker can answer messages (a cancel among them) between pieces.
// The file is read as TokenReader reads it: the same values, the same
// faults with the same lines as veltral-convert. On several threads the
// pieces read at once are scanned side by side and taken in file order.
class SampleLoading {
  public:
    // The pieces in which the file is read: few calls, little memory.
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

    // `size` is the file's size in bytes (or 0 when unknown), from which
    // the table's room is foreseen after the first piece; `threads` (at
    // least 1) scan the pieces.
    SampleLoading(std::shared_ptr<SampleBytes> bytes, std::uint64_t size, int threads = 1);

    // Reads the next pieces, at least `bytes` of the file or to its end, and
    // returns true while some are left. Throws TokenError (the token and
    // its line) for a token that is not a number or lies beyond a double,
    // FileError when reading fails; the loading is over then.
    bool step(std::size_t bytes);

    std::uint64_t bytesRead() const noexcept { return reader_.bytesRead(); }
    std::uint64_t samples() const noexcept { return values_.size(); }

    // The table, once step() has returned false; the loading is spent.
    std::unique_ptr<SampleTable> take();

  private:
    // A piece read and scanned apart from the others.
    struct Piece {
        std::unique_ptr<char[]> buffer;
        TextChunk chunk;
        std::vector<double> values;  // unless scanned straight into the table's
        std::size_t lines = 0;
        SampleFault fault;
    };

    bool read(Piece& piece);
    void scan(Piece& piece, std::vector<double>& values) const;
    void take(const Piece& piece, std::size_t first);
    void foresee(std::uint64_t textBytes);

    std::shared_ptr<SampleBytes> bytes_;
    std::uint64_t size_;
    int threads_;
    SampleBytesSource source_;
    TextChunkReader reader_;
    std::vector<Piece> pieces_;
    std::vector<double> values_;
    std::vector<SampleTable::ChunkMark> chunks_;
    std::size_t lines_ = 0;         // line feeds before the next piece
    std::uint64_t nextOffset_ = 0;  // where the next piece's text begins
    bool foreseen_ = false;
    bool done_ = false;
};

}  // namespace veltral::web
