// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace veltral {

// The processors this process may use, at least 1: the CPUs of its affinity
// mask (sched_getaffinity; on Windows the process affinity mask), fewer
// where a cgroup v2 CPU quota of its cgroup or one above it allows less
// time than that (CgroupProcessorLimit, on Linux). Where the mask cannot be
// read, the machine's hardware threads. Never throws.
int UsableProcessorCount() noexcept;

// The processors' worth of time that a cgroup v2 cpu.max text allows, its
// quota over its period rounded up ("150000 100000" is 2); 0 for no limit
// ("max 100000") and for a text that is not "QUOTA PERIOD" in positive
// decimal integers, with or without a line end.
int CpuMaxProcessors(std::string_view cpuMax) noexcept;

// The least CpuMaxProcessors of the cgroup v2 that `selfCgroup` (the text
// of /proc/self/cgroup) names on its "0::" line and of every cgroup above
// it, their cpu.max files read below the folder `root` (/sys/fs/cgroup); 0
// when none limits, when there is no such line (cgroup v1 alone), and for
// files that are missing or cannot be read. Never throws.
int CgroupProcessorLimit(std::string_view selfCgroup, const std::string& root) noexcept;

}  // namespace veltral
