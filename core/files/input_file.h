// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "files/byte_source.h"

namespace veltral {

// An input read by the system's own calls: a file opened by name (closed
// when the object goes), or a descriptor the caller owns (standard input
// among them).
class InputFile : public ByteSource {
  public:
    // Opens `path` for reading. Throws FileError (Open) for a missing file,
    // no access or a folder (EISDIR).
    explicit InputFile(const std::string& path);
    // The open descriptor `fd`, named `name` in errors; left open.
    static InputFile Borrowed(int fd, std::string name);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    ~InputFile() override;

    // Retries reads interrupted by a signal. Throws FileError (Read).
    std::size_t read(char* buffer, std::size_t size) override;

    // Reads up to `size` bytes from byte `offset` of a regular file into
    // `buffer`, without moving the position read() reads from; returns how
    // many, 0 at or past the end. Several threads may read at once.
    // Retries reads interrupted by a signal. Throws FileError (Read).
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) const;

    // The descriptor, for the platform's other calls on it (a copy, a rewind).
    int fd() const noexcept { return fd_; }
    // The size in bytes of a regular file, otherwise -1.
    std::int64_t size() const noexcept { return size_; }
    const std::string& name() const noexcept { return name_; }

  private:
    InputFile(int fd, std::string name, bool owned);

    int fd_ = -1;
    bool owned_ = false;
    std::string name_;
    std::int64_t size_ = -1;
};

}  // namespace veltral
