// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/engine_options.h"

#include <algorithm>
#include <thread>

namespace veltral {

int DefaultThreadCount() noexcept {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

EngineOptions Checked(EngineOptions options) noexcept {
    options.threads = std::clamp(options.threads, 1, EngineOptions::kMaxThreads);
    options.chunkBytes = std::max(options.chunkBytes, EngineOptions::kMinChunkBytes);
    return options;
}

}  // namespace veltral
