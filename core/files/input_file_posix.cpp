#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_error.h"
#include "files/input_file.h"

namespace veltral {
namespace {

// The size of the file behind `fd` when it is a regular one, otherwise -1.
std::int64_t RegularSize(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<std::int64_t>(status.st_size);
}

}  // namespace

InputFile::InputFile(const std::string& path) : owned_(true), name_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw FileError(FileError::Action::Open, path, errno);
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd_);
        throw FileError(FileError::Action::Open, path, EISDIR);
    }
    size_ = RegularSize(fd_);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

InputFile::InputFile(int fd, std::string name, bool owned)
    : fd_(fd), owned_(owned), name_(std::move(name)), size_(RegularSize(fd)) {}

InputFile InputFile::StandardInput() { return InputFile(STDIN_FILENO, std::string(1, '-'), false); }

InputFile InputFile::Borrowed(int fd, std::string name) {
    return InputFile(fd, std::move(name), false);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), name_(std::move(other.name_)), size_(other.size_) {
    other.fd_ = -1;
    other.owned_ = false;
}

InputFile::~InputFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FileError(FileError::Action::Read, name_, errno);
    }
}

}  // namespace veltral
