#include "files/sample_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_error.h"
#include "files/unnamed_file.h"

namespace veltral {
namespace {

std::string SpoolName(const std::string& folder) { return "temporary file in " + folder; }

}  // namespace

SampleSpool::SampleSpool(const std::string& folder, bool keepValues, int wordBytes)
    : folder_(folder),
      keepValues_(keepValues),
      wideWords_(wordBytes > 4),
      recordSize_((keepValues ? sizeof(double) : 0) +
                  (wideWords_ ? sizeof(std::uint64_t) : sizeof(std::uint32_t))),
      blockSize_(kBlockBytes / recordSize_ * recordSize_) {
    fd_ = OpenUnnamedFile(folder);
    if (fd_ < 0) throw FileError(FileError::Action::Open, SpoolName(folder_), errno);
    buffer_.resize(blockSize_);
}

SampleSpool::~SampleSpool() { ::close(fd_); }

void SampleSpool::flush() {
    const char* data = buffer_.data();
    std::size_t left = used_;
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Action::Write, SpoolName(folder_), errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    used_ = 0;
}

void SampleSpool::rewind() {
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        throw FileError(FileError::Action::Read, SpoolName(folder_), errno);
    }
}

std::size_t SampleSpool::readBlock(std::uint64_t left) {
    std::size_t wanted = blockSize_;
    if (left * recordSize_ < wanted) wanted = static_cast<std::size_t>(left * recordSize_);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd_, buffer_.data() + got, wanted - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Action::Read, SpoolName(folder_), errno);
        }
        if (n == 0) throw FileError(FileError::Action::Read, SpoolName(folder_), EIO);
        got += static_cast<std::size_t>(n);
    }
    return wanted / recordSize_;
}

}  // namespace veltral
