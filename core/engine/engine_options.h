// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace veltral {

// How a conversion spreads over the machine's cores.
struct EngineOptions {
    // Input bytes per chunk: big enough that handing a chunk over costs
    // nothing beside its work, small enough that every thread's chunks and
    // their output stay in a few MiB.
    static constexpr std::size_t kDefaultChunkBytes = std::size_t{256} << 10;
    // The smallest chunk: tests use chunks of a few bytes, so that tokens
    // and line ends straddle their borders.
    static constexpr std::size_t kMinChunkBytes = 4;
    static constexpr int kMaxThreads = 64;

    // Worker threads, 1..kMaxThreads; 1 runs everything on the calling
    // thread, and so does an input that fits one chunk.
    int threads = 1;
    std::size_t chunkBytes = kDefaultChunkBytes;
};

// Whether `threads` is a number of threads a conversion takes: 1 to
// kMaxThreads.
constexpr bool IsThreadCount(long long threads) noexcept {
    return threads >= 1 && threads <= EngineOptions::kMaxThreads;
}

// The default number of threads: the processors this process may use
// (UsableProcessorCount: its affinity mask and CPU quota), at most 8
// (beyond that, writing the output in order bounds the speed), at least 1.
// The one count of the command line, the window and the Python module.
int DefaultThreadCount() noexcept;

// `options` with threads and chunkBytes brought into their ranges.
EngineOptions Checked(EngineOptions options) noexcept;

}  // namespace veltral
