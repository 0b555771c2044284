// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/engine_options.h"

namespace veltral::testing {

// Calls run(threads, chunkBytes, piece) for every way of spreading an
// engine's work that the comparisons try: thread counts, chunk sizes down to
// a few bytes (so that tokens and CR LF pairs straddle chunk ends), and reads
// of a file (piece 0) or of a pipe's 3-byte pieces; each call under a trace
// that names it. The sanitizer builds try fewer, being slower. The Windows
// build's tests run under Wine, where every wait of a thread is a call to
// Wine's server: they try one spread, more threads than cores in chunks of
// some lines, from a file and from a pipe; the native builds try them all.
template <typename Run>
void ForEverySpread(Run&& run) {
#if defined(VELTRAL_FEW_SPREADS)
    const int threadCounts[] = {8};
    const std::size_t chunks[] = {61};
#elif defined(VELTRAL_SHORT_SPREADS)
    const int threadCounts[] = {1, 8};
    const std::size_t chunks[] = {5, EngineOptions::kDefaultChunkBytes};
#else
    const int threadCounts[] = {1, 3, 8};
    const std::size_t chunks[] = {4, 7, 64, EngineOptions::kDefaultChunkBytes};
#endif
    for (const int threads : threadCounts) {
        for (const std::size_t chunk : chunks) {
            for (const std::size_t piece : {std::size_t{0}, std::size_t{3}}) {
                SCOPED_TRACE(std::to_string(threads) + " threads, chunks of " +
                             std::to_string(chunk) + ", reads of " + std::to_string(piece));
                run(threads, chunk, piece);
            }
        }
    }
}

}  // namespace veltral::testing
