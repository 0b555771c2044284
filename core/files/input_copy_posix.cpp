#include <unistd.h>

#include <cerrno>
#include <memory>

#include "files/file_error.h"
#include "files/input_copy.h"
#include "files/unnamed_file.h"

namespace veltral {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

void WriteAll(int fd, const char* data, std::size_t size, const std::string& name) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Action::Write, name, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

InputCopy::InputCopy(int fd, const std::string& name, const std::string& folder) {
    const std::string copyName = "temporary file in " + folder;
    fd_ = OpenUnnamedFile(folder);
    if (fd_ < 0) throw FileError(FileError::Action::Open, copyName, errno);
    try {
        const std::unique_ptr<char[]> block(new char[kBlockSize]);
        for (;;) {
            const ssize_t got = ::read(fd, block.get(), kBlockSize);
            if (got < 0) {
                if (errno == EINTR) continue;
                throw FileError(FileError::Action::Read, name, errno);
            }
            if (got == 0) break;
            WriteAll(fd_, block.get(), static_cast<std::size_t>(got), copyName);
            size_ += static_cast<std::uint64_t>(got);
        }
        RewindInput(fd_, copyName);
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

InputCopy::~InputCopy() { ::close(fd_); }

void RewindInput(int fd, const std::string& name) {
    if (::lseek(fd, 0, SEEK_SET) != 0) throw FileError(FileError::Action::Read, name, errno);
}

}  // namespace veltral
