// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/input_file.h"

#include "files/descriptor.h"

namespace veltral {

InputFile::InputFile(const std::string& path)
    : fd_(OpenForReading(path)), owned_(true), name_(path), size_(RegularFileSize(fd_)) {}

InputFile::InputFile(int fd, std::string name, bool owned)
    : fd_(fd), owned_(owned), name_(std::move(name)), size_(RegularFileSize(fd)) {}

InputFile InputFile::Borrowed(int fd, std::string name) {
    return InputFile(fd, std::move(name), false);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), name_(std::move(other.name_)), size_(other.size_) {
    other.fd_ = -1;
    other.owned_ = false;
}

InputFile::~InputFile() {
    if (owned_) CloseDescriptor(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
    return ReadDescriptor(fd_, buffer, size, name_);
}

std::size_t InputFile::readAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    return ReadDescriptorAt(fd_, offset, buffer, size, name_);
}

}  // namespace veltral
