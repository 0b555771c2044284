// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <bit>
#include <thread>

#include "files/processor_count.h"

namespace veltral {

// The processors of the process affinity mask (start /affinity, a job
// object's limit), within its processor group.
int UsableProcessorCount() noexcept {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    int processors = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != 0) {
        processors = std::popcount(static_cast<unsigned long long>(process));
    }
    if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
    return processors > 0 ? processors : 1;
}

}  // namespace veltral
