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

void SampleSpool::startReading() {
    flush();
    RewindDescriptor(fd_, name_);
    unread_ = count_;
    filled_ = given_ = 0;
}

void SampleSpool::readBlock() {
    std::size_t wanted = blockSize_;
    if (unread_ * recordSize_ < wanted) wanted = static_cast<std::size_t>(unread_ * recordSize_);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t n = ReadDescriptor(fd_, buffer_.data() + got, wanted - got, name_);
        if (n == 0) throw FileError(FileError::Action::Read, name_, EIO);  // cut short
        got += n;
    }
    unread_ -= wanted / recordSize_;
    filled_ = wanted;
    given_ = 0;
}

std::size_t SampleSpool::read(std::uint64_t* words, double* values, std::size_t room) {
    if (given_ == filled_) {
        if (unread_ == 0) return 0;
        readBlock();
    }
    std::size_t count = (filled_ - given_) / recordSize_;
    if (count > room) count = room;
    const char* record = buffer_.data() + given_;
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = 0.0;
        if (keepValues_) {
            std::memcpy(&values[i], record, sizeof(double));
            record += sizeof(double);
        }
        if (wideWords_) {
            std::memcpy(&words[i], record, sizeof(std::uint64_t));
            record += sizeof(std::uint64_t);
        } else {
            std::uint32_t low;
            std::memcpy(&low, record, sizeof low);
            record += sizeof low;
            words[i] = low;
        }
    }
    given_ += count * recordSize_;
    return count;
}

}  // namespace veltral
