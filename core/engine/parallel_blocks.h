// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <functional>

namespace veltral {

// Calls work(begin, end, block) for every block [block * blockSize,
// min((block + 1) * blockSize, count)) of the indexes 0..count-1, on up to
// `threads` threads, the calling thread among them (std::thread; none is
// started for a single block or one thread). The blocks depend on count and
// blockSize alone, so results gathered per block and combined in block
// order are the same for any number of threads. Every block runs; when
// calls throw, the exception of the lowest block that threw is rethrown once
// all have finished.
void ForEachBlock(
    std::size_t count, std::size_t blockSize, int threads,
    const std::function<void(std::size_t begin, std::size_t end, std::size_t block)>& work);

// The number of blocks ForEachBlock makes of `count` indexes.
constexpr std::size_t BlockCount(std::size_t count, std::size_t blockSize) noexcept {
    return blockSize == 0 ? 0 : (count + blockSize - 1) / blockSize;
}

}  // namespace veltral
