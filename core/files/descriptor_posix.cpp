// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/descriptor.h"
#include "files/file_error.h"
#include "files/system_error.h"

namespace veltral {

int OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw FileError(FileError::Action::Open, path, LastSystemError());
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        throw FileError(FileError::Action::Open, path, EISDIR);
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return fd;
}

int StandardInputDescriptor() noexcept { return STDIN_FILENO; }

std::size_t ReadDescriptor(int fd, char* buffer, std::size_t size, const std::string& name) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FileError(FileError::Action::Read, name, LastSystemError());
    }
}

std::size_t ReadDescriptorAt(int fd, std::uint64_t offset, char* buffer, std::size_t size,
                             const std::string& name) {
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FileError(FileError::Action::Read, name, LastSystemError());
    }
}

void WriteDescriptor(int fd, const char* data, std::size_t size, const std::string& name) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Action::Write, name, LastSystemError());
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void RewindDescriptor(int fd, const std::string& name) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        throw FileError(FileError::Action::Read, name, LastSystemError());
    }
}

std::int64_t RegularFileSize(int fd) noexcept {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<std::int64_t>(status.st_size);
}

std::int64_t DescriptorOffset(int fd) noexcept {
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    return offset < 0 ? -1 : static_cast<std::int64_t>(offset);
}

void CloseDescriptor(int fd) noexcept {
    if (fd >= 0) ::close(fd);
}

}  // namespace veltral
