// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/engine_options.h"

#include <algorithm>

#include "files/processor_count.h"

namespace veltral {

int DefaultThreadCount() noexcept {
    return std::clamp(UsableProcessorCount(), 1, EngineOptions::kMaxDefaultThreads);
}

EngineOptions Checked(EngineOptions options) noexcept {
    options.threads = std::clamp(options.threads, 1, EngineOptions::kMaxThreads);
    options.chunkBytes = std::max(options.chunkBytes, EngineOptions::kMinChunkBytes);
    return options;
}

}  // namespace veltral
