// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/byte_source.h"

namespace veltral::web {

// The bytes of a sample file the page was given, which can be read again
// at any place: a File in the browser, bytes in memory in tests.
class SampleBytes {
  public:
    virtual ~SampleBytes() = default;
    // The file's name, for messages ("sine.dat").
    virtual const std::string& name() const noexcept = 0;
    // Reads up to `size` bytes from `offset` into `buffer` and returns how
    // many; 0 only at the end. Throws FileError (Read) when reading fails.
    virtual std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
};

// The bytes in memory.
class BytesInMemory : public SampleBytes {
  public:
    BytesInMemory(std::string name, std::string bytes)
        : name_(std::move(name)), bytes_(std::move(bytes)) {}
    const std::string& name() const noexcept override { return name_; }
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override;

  private:
    std::string name_;
    std::string bytes_;
};

// SampleBytes read from the start to the end, as a reader of sample files
// takes them.
class SampleBytesSource : public ByteSource {
  public:
    explicit SampleBytesSource(SampleBytes& bytes) noexcept : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t got = bytes_.readAt(offset_, buffer, size);
        offset_ += got;
        return got;
    }

  private:
    SampleBytes& bytes_;
    std::uint64_t offset_ = 0;
};

}  // namespace veltral::web
