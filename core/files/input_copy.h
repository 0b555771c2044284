// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

namespace veltral {

// An input that cannot be read twice (standard input, a pipe) copied whole
// into an unnamed temporary file, which can: memory stays at one block
// whatever its size. The copy is gone when the object is.
class InputCopy {
  public:
    // Copies everything `fd` gives until its end into a file in `folder`,
    // then rewinds the copy. `name` names the input in errors. Throws
    // FileError: Open for the copy, Read for `fd`, Write for the copy.
    InputCopy(int fd, const std::string& name, const std::string& folder);
    ~InputCopy();
    InputCopy(const InputCopy&) = delete;
    InputCopy& operator=(const InputCopy&) = delete;

    // The copy, open for reading from its start.
    int fd() const noexcept { return fd_; }
    std::uint64_t size() const noexcept { return size_; }

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Puts the file offset of `fd` back to the start, so it is read again from
// the first byte. Throws FileError (Read) naming `name` when `fd` cannot
// seek (a pipe).
void RewindInput(int fd, const std::string& name);

// The size in bytes of the regular file behind `fd` when the next read starts
// at its first byte; otherwise -1: a pipe or terminal, or a file that a
// program before this one has partly read (standard input handed on after a
// header was read), which is then read as a stream from where it stands, as
// reading it at offsets or rewinding it would take the bytes before.
std::int64_t FileSizeFromItsStart(int fd) noexcept;

}  // namespace veltral
