#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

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
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        file.status = SmallFile::Status::TooLarge;
        return file;
    }
    std::string content;
    char chunk[1 << 16];
    while (content.size() <= limit) {
        const std::size_t wanted = std::min(sizeof chunk, limit + 1 - content.size());
        const ssize_t n = ::read(fd, chunk, wanted);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Action::Read, path, errno);
        }
        content.append(chunk, static_cast<std::size_t>(n));
    }
    if (content.size() > limit) {  // grew while it was read
        file.status = SmallFile::Status::TooLarge;
        return file;
    }
    file.status = SmallFile::Status::Read;
    file.content = std::move(content);
    return file;
}

}  // namespace veltral
