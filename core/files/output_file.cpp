#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "files/file_error.h"
#include "files/file_name.h"

namespace veltral {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// Follows a symbolic link so that the file it points to is replaced, not the link.
std::string ResolveTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    buffer_.reserve(kBufferSize);
    const std::string target = ResolveTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) throw FileError(FileError::Action::Open, path, EISDIR);
        fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw FileError(FileError::Action::Open, path, errno);
        ownsFd_ = true;
        return;
    }
    const std::string stem = FolderOf(target) + "/." + std::string(FileNameOf(target)) + ".tmp";
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + std::to_string(entropy() % 1000000000u);
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = candidate;
            break;
        }
        if (errno != EEXIST) throw FileError(FileError::Action::Open, path, errno);
    }
    if (fd_ < 0) throw FileError(FileError::Action::Open, path, EEXIST);
    ownsFd_ = true;
    target_ = target;
    if (exists) ::fchmod(fd_, existing.st_mode & 07777);  // keep the replaced file's permissions
}

OutputFile OutputFile::StandardOutput() {
    OutputFile out;
    out.path_.assign(1, '-');  // (assigning a literal trips a false -Wrestrict in GCC 12)
    out.fd_ = STDOUT_FILENO;
    out.buffer_.reserve(kBufferSize);
    return out;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      ownsFd_(other.ownsFd_),
      buffer_(std::move(other.buffer_)) {
    other.fd_ = -1;
    other.ownsFd_ = false;
    other.temporary_.clear();
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() noexcept {
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void OutputFile::write(std::string_view data) {
    if (buffer_.size() + data.size() > kBufferSize) flushBuffer();
    buffer_.append(data);
}

void OutputFile::flushBuffer() {
    if (fd_ < 0) throw FileError(FileError::Action::Write, path_, EBADF);
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Action::Write, path_, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

void OutputFile::commit() {
    flushBuffer();
    if (temporary_.empty()) {  // standard output or a special file
        if (ownsFd_) {
            const int fd = fd_;
            fd_ = -1;
            ownsFd_ = false;
            if (::close(fd) != 0) throw FileError(FileError::Action::Write, path_, errno);
        }
        return;
    }
    if (::fsync(fd_) != 0) throw FileError(FileError::Action::Write, path_, errno);
    const int fd = fd_;
    fd_ = -1;
    ownsFd_ = false;
    if (::close(fd) != 0) throw FileError(FileError::Action::Write, path_, errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw FileError(FileError::Action::Replace, path_, errno);
    }
    temporary_.clear();
    // Make the rename itself durable; a failure here loses nothing written.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace veltral
