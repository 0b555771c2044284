// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/input_copy.h"

#include <memory>

#include "files/descriptor.h"
#include "files/unnamed_file.h"

namespace veltral {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

InputCopy::InputCopy(int fd, const std::string& name, const std::string& folder) {
    const std::string copyName = UnnamedFileName(folder);
    fd_ = OpenUnnamedFile(folder);
    try {
        const std::unique_ptr<char[]> block(new char[kBlockSize]);
        for (;;) {
            const std::size_t got = ReadDescriptor(fd, block.get(), kBlockSize, name);
            if (got == 0) break;
            WriteDescriptor(fd_, block.get(), got, copyName);
            size_ += got;
        }
        RewindDescriptor(fd_, copyName);
    } catch (...) {
        CloseDescriptor(fd_);
        throw;
    }
}

InputCopy::~InputCopy() { CloseDescriptor(fd_); }

void RewindInput(int fd, const std::string& name) { RewindDescriptor(fd, name); }

std::int64_t FileSizeFromItsStart(int fd) noexcept {
    const std::int64_t size = RegularFileSize(fd);
    return size >= 0 && DescriptorOffset(fd) == 0 ? size : -1;
}

}  // namespace veltral
