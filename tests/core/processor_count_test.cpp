// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The processors a process may use: the cgroup v2 CPU quota read from a
// cgroup tree laid out in a temporary folder, and the count itself.
#include "files/processor_count.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace veltral {
namespace {

using testing::TempFolder;

TEST(CpuMaxProcessors, QuotaOverPeriodRoundedUp) {
    struct Row {
        const char* text;
        int processors;
    };
    const Row rows[] = {
        {"200000 100000\n", 2},
        {"200000 100000", 2},
        {"150000 100000\n", 2},
        {"100001 100000\n", 2},
        {"100000 100000\n", 1},
        {"50000 100000\n", 1},
        {"1 1000000\n", 1},
        {"1600000 100000\n", 16},
        {"max 100000\n", 0},
        {"max\n", 0},
        {"", 0},
        {"\n", 0},
        {"100000\n", 0},
        {"0 100000\n", 0},
        {"100000 0\n", 0},
        {"-100000 100000\n", 0},
        {"+100000 100000\n", 0},
        {"100000  100000\n", 0},
        {"100000 100000 7\n", 0},
        {"1e5 100000\n", 0},
        {"99999999999999999999 100000\n", 0},  // beyond 64 bits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CpuMaxProcessors(row.text), row.processors);
    }
}

// A cgroup tree: cpu.max files at the given cgroups below a root folder.
class CgroupTree {
  public:
    void limit(const std::string& cgroup, const std::string& cpuMax) const {
        std::filesystem::create_directories(testing::PathOf(root_.path() + cgroup));
        root_.write(cgroup.substr(1) + "/cpu.max", cpuMax);
    }
    int read(std::string_view selfCgroup) const {
        return CgroupProcessorLimit(selfCgroup, root_.path());
    }

  private:
    TempFolder root_;
};

TEST(CgroupProcessorLimit, TheLeastQuotaOnTheWayToTheRoot) {
    CgroupTree tree;
    tree.limit("/machine", "400000 100000\n");
    tree.limit("/machine/box", "max 100000\n");
    tree.limit("/machine/box/job", "250000 100000\n");
    tree.limit("/machine/tight", "100000 100000\n");
    tree.limit("/machine/tight/loose", "800000 100000\n");
    struct Row {
        const char* self;
        int processors;
    };
    const Row rows[] = {
        {"0::/machine/box/job\n", 3},
        {"0::/machine/box\n", 4},  // "max" there, the quota above it counts
        {"0::/machine\n", 4},
        {"0::/machine/tight/loose\n", 1},     // a tighter one above wins
        {"0::/machine/box/job/worker\n", 3},  // no cpu.max of its own
        {"0::/machine/box/job", 3},           // no line end
        {"0::/machine/box/job/\n", 3},
        {"12:cpu,cpuacct:/machine/tight\n0::/machine/box/job\n", 3},  // v1 lines aside
        {"0::/\n", 0},                                                // the root: none
        {"0::/elsewhere\n", 0},
        {"1:cpu:/machine/tight\n", 0},  // cgroup v1 alone
        {"", 0},
        {"0::machine/tight\n", 0},  // not a path from the root
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.self);
        EXPECT_EQ(tree.read(row.self), row.processors);
    }
}

TEST(CgroupProcessorLimit, UnreadableAndOddFilesLimitNothing) {
    CgroupTree tree;
    tree.limit("/a", "not a quota\n");
    tree.limit("/a/b", std::string(1000, '9') + " 100000\n");  // over the size read
    EXPECT_EQ(tree.read("0::/a/b\n"), 0);
    tree.limit("/a", "300000 100000\n");
    EXPECT_EQ(tree.read("0::/a/b\n"), 3);
}

}  // namespace
}  // namespace veltral
