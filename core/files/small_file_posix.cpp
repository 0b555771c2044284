// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "files/descriptor.h"
#include "files/file_error.h"
#include "files/small_file.h"

namespace veltral {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const noexcept { return fd_; }

  private:
    int fd_;
};

bool NoSuchFile(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

SmallFile ReadSmallFile(const std::string& path, std::size_t limit) {
    SmallFile file;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (NoSuchFile(errno)) return file;
        throw FileError(FileError::Action::Open, path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        file.status = SmallFile::Status::NotRegular;
        return file;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (NoSuchFile(errno)) return file;
        throw FileError(FileError::Action::Open, path, errno);
    }
    const Descriptor open(fd);
    if (::fstat(fd, &status) != 0) throw FileError(FileError::Action::Open, path, errno);
    if (!S_ISREG(status.st_mode)) {  // replaced after the first look
        file.status = SmallFile::Status::NotRegular;
        return file;
    }
    return ReadWhole(
        static_cast<std::uint64_t>(status.st_size), limit,
        [&](char* buffer, std::size_t room) { return ReadDescriptor(fd, buffer, room, path); });
}

}  // namespace veltral
