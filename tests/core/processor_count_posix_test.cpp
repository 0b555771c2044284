// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The processors a process may use follow its affinity mask, as taskset or
// a container's cpuset sets it.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <vector>

#include "child_process.h"
#include "engine/engine_options.h"
#include "files/processor_count.h"
#include "files/small_file.h"

namespace veltral {
namespace {

// A cgroup v2 quota of this machine below `processors`, which would rule
// out a count of that many.
bool QuotaBelow(int processors) {
    const SmallFile self = ReadSmallFile("/proc/self/cgroup", 1 << 16);
    if (self.status != SmallFile::Status::Read) return false;
    const int limit = CgroupProcessorLimit(self.content, "/sys/fs/cgroup");
    return limit > 0 && limit < processors;
}

bool RunOn(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : cpus) CPU_SET(static_cast<std::size_t>(cpu), &set);
    return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

// In a child process, so that the test process keeps its mask: one, two and
// nine of the CPUs it may use.
TEST(UsableProcessorCount, FollowsTheAffinityMask) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(static_cast<std::size_t>(cpu), &allowed)) cpus.push_back(cpu);
    }
    if (cpus.size() < 2 || QuotaBelow(2)) GTEST_SKIP() << "fewer than two processors to use";
    const int status = testing::InChildProcess([&] {
        if (!RunOn({cpus[0]}) || UsableProcessorCount() != 1 || DefaultThreadCount() != 1) return 1;
        if (!RunOn({cpus[0], cpus[1]}) || UsableProcessorCount() != 2 ||
            DefaultThreadCount() != 2) {
            return 2;
        }
        if (cpus.size() >= 9 && !QuotaBelow(9)) {
            const std::vector<int> nine(cpus.begin(), cpus.begin() + 9);
            if (!RunOn(nine) || UsableProcessorCount() != 9) return 3;
            if (DefaultThreadCount() != 8) return 4;  // at most eight
        }
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// Run by ctest under `taskset -c 0,1` with VELTRAL_EXPECTED_THREADS=2
// (tests/core/CMakeLists.txt); skipped when run otherwise.
TEST(DefaultThreadCount, AsTasksetLeavesIt) {
    const char* const expected = std::getenv("VELTRAL_EXPECTED_THREADS");
    if (expected == nullptr) GTEST_SKIP() << "ctest runs it under taskset";
    EXPECT_EQ(DefaultThreadCount(), std::atoi(expected));
}

}  // namespace
}  // namespace veltral
