// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <sched.h>

#include <exception>
#include <thread>

#include "files/processor_count.h"
#include "files/small_file.h"

namespace veltral {
namespace {

// The CPUs of the calling thread's affinity mask (a process started under
// taskset or in a container with a cpuset has it from the start), 0 when it
// cannot be read. The mask is sized for a machine of up to 4096 CPUs.
// Emscripten's C library declares the mask but has no affinity to read.
int AffinityProcessors() noexcept {
#if defined(CPU_ALLOC) && defined(CPU_COUNT_S) && !defined(__EMSCRIPTEN__)
    constexpr int kCpus = 4096;
    cpu_set_t* const set = CPU_ALLOC(kCpus);
    if (set == nullptr) return 0;
    const std::size_t size = CPU_ALLOC_SIZE(kCpus);
    CPU_ZERO_S(size, set);
    const int count = ::sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    return count;
#else
    return 0;
#endif
}

int CgroupLimit() noexcept {
    try {
        const SmallFile self = ReadSmallFile("/proc/self/cgroup", 1 << 16);
        if (self.status != SmallFile::Status::Read) return 0;
        return CgroupProcessorLimit(self.content, "/sys/fs/cgroup");
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

int UsableProcessorCount() noexcept {
    int processors = AffinityProcessors();
    if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
    const int limit = CgroupLimit();
    if (limit > 0 && (processors <= 0 || limit < processors)) processors = limit;
    return processors > 0 ? processors : 1;
}

}  // namespace veltral
