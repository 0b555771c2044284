// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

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
    // The most threads a conversion takes unless told: beyond them, writing
    // the output in order bounds the speed.
    static constexpr int kMaxDefaultThreads = 8;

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
// (UsableProcessorCount: its affinity mask and CPU quota), at most
// kMaxDefaultThreads, at least 1. The one count of the command line, the
// window and the Python module.
int DefaultThreadCount() noexcept;

// DefaultThreadCount() in words, for the help texts that name it.
inline constexpr std::string_view kDefaultThreadsText =
    "the processors this process may use, at most 8";
static_assert(kDefaultThreadsText.ends_with("at most 8") && EngineOptions::kMaxDefaultThreads == 8,
              "the words name the count's limit");

// `options` with threads and chunkBytes brought into their ranges.
EngineOptions Checked(EngineOptions options) noexcept;

}  // namespace veltral
