// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/parallel_blocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace veltral {

void ForEachBlock(std::size_t count, std::size_t blockSize, int threads,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
    blockSize = std::max<std::size_t>(blockSize, 1);
    const std::size_t blocks = BlockCount(count, blockSize);
    const auto helpers = static_cast<std::size_t>(std::max(threads, 1)) - 1;
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::size_t failedBlock = std::numeric_limits<std::size_t>::max();
    std::exception_ptr failure;
    const auto run = [&] {
        for (;;) {
            const std::size_t block = next.fetch_add(1, std::memory_order_relaxed);
            if (block >= blocks) return;
            const std::size_t begin = block * blockSize;
            try {
                work(begin, std::min(count, begin + blockSize), block);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex);
                if (block < failedBlock) {
                    failedBlock = block;
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> workers;
    const std::size_t started = std::min(helpers, blocks > 0 ? blocks - 1 : 0);
    try {
        for (std::size_t i = 0; i < started; ++i) workers.emplace_back(run);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one do the rest.
    }
    run();
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace veltral
