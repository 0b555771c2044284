// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/temporary_name.h"

#include <mutex>
#include <random>

#include "files/file_name.h"

namespace veltral {
namespace {

constexpr std::size_t kNameInTemporary = 200;

unsigned RandomNumber() {
    static std::mutex lock;
    static std::random_device entropy;
    const std::lock_guard<std::mutex> held(lock);
    return entropy() % 1000000000u;
}

}  // namespace

std::string TemporaryNameBeside(const std::string& target) {
    std::string name(1, '.');  // (not "." + ...: a false -Wrestrict in GCC 12)
    name += FileNameOf(target).substr(0, kNameInTemporary);
    name += ".tmp";
    name += std::to_string(RandomNumber());
    return InFolder(FolderOf(target), name);
}

}  // namespace veltral
