// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/sample_spool.h"

#include <cerrno>

#include "files/descriptor.h"
#include "files/file_error.h"
#include "files/unnamed_file.h"

namespace veltral {

SampleSpool::SampleSpool(const std::string& folder, bool keepValues, int wordBytes)
    : name_(UnnamedFileName(folder)),
      keepValues_(keepValues),
      wideWords_(wordBytes > 4),
      recordSize_((keepValues ? sizeof(double) : 0) +
                  (wideWords_ ? sizeof(std::uint64_t) : sizeof(std::uint32_t))),
      blockSize_(kBlockBytes / recordSize_ * recordSize_) {
    fd_ = OpenUnnamedFile(folder);
    buffer_.resize(blockSize_);
}

SampleSpool::~SampleSpool() { CloseDescriptor(fd_); }

void SampleSpool::flush() {
    WriteDescriptor(fd_, buffer_.data(), used_, name_);
    used_ = 0;
}

void SampleSpool::rewind() { RewindDescriptor(fd_, name_); }

std::size_t SampleSpool::readBlock(std::uint64_t left) {
    std::size_t wanted = blockSize_;
    if (left * recordSize_ < wanted) wanted = static_cast<std::size_t>(left * recordSize_);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t n = ReadDescriptor(fd_, buffer_.data() + got, wanted - got, name_);
        if (n == 0) throw FileError(FileError::Action::Read, name_, EIO);  // cut short
        got += n;
    }
    return wanted / recordSize_;
}

}  // namespace veltral
