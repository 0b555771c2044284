// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/processor_count.h"

#include <charconv>
#include <cstdint>
#include <exception>

#include "files/small_file.h"

namespace veltral {
namespace {

// A positive decimal integer, all of `text`.
bool ReadPositive(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value > 0;
}

}  // namespace

int CpuMaxProcessors(std::string_view cpuMax) noexcept {
    if (!cpuMax.empty() && cpuMax.back() == '\n') cpuMax.remove_suffix(1);
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return 0;
    std::uint64_t quota = 0;
    std::uint64_t period = 0;
    if (!ReadPositive(cpuMax.substr(0, space), quota) ||
        !ReadPositive(cpuMax.substr(space + 1), period)) {
        return 0;  // "max" among them
    }
    const std::uint64_t processors = quota / period + (quota % period != 0 ? 1 : 0);
    return processors > 1024 ? 1024 : static_cast<int>(processors);
}

int CgroupProcessorLimit(std::string_view selfCgroup, const std::string& root) noexcept {
    // The cgroup v2 line: "0::/path".
    std::string_view path;
    for (std::size_t at = 0; at < selfCgroup.size();) {
        std::size_t end = selfCgroup.find('\n', at);
        if (end == std::string_view::npos) end = selfCgroup.size();
        const std::string_view line = selfCgroup.substr(at, end - at);
        if (line.substr(0, 3) == "0::") path = line.substr(3);
        at = end + 1;
    }
    if (path.empty() || path.front() != '/') return 0;
    int least = 0;
    for (;;) {
        while (!path.empty() && path.back() == '/') path.remove_suffix(1);
        if (path.empty()) break;  // the root cgroup has no cpu.max
        try {
            const SmallFile file = ReadSmallFile(root + std::string(path) + "/cpu.max", 256);
            const int processors =
                file.status == SmallFile::Status::Read ? CpuMaxProcessors(file.content) : 0;
            if (processors > 0 && (least == 0 || processors < least)) least = processors;
        } catch (const std::exception&) {
            // Unreadable: no limit known there.
        }
        path = path.substr(0, path.rfind('/') + 1);
    }
    return least;
}

}  // namespace veltral
