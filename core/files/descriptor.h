// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace veltral {

// The open files the engine reads and spools through: descriptors of the
// platform's C library (on Windows, descriptors of the C runtime in binary
// mode, so no byte is translated). `name` names the file in errors.

// Opens the existing file at `path` (UTF-8) for reading. Throws FileError
// (Open): for a missing file, no access, or a folder (EISDIR).
int OpenForReading(const std::string& path);

// Standard input, switched to binary mode where the platform has a text mode.
int StandardInputDescriptor() noexcept;

// Reads up to `size` (> 0) bytes; returns how many, 0 only at the end.
// Retries reads interrupted by a signal. Throws FileError (Read).
std::size_t ReadDescriptor(int fd, char* buffer, std::size_t size, const std::string& name);

// Reads up to `size` (> 0) bytes from byte `offset` of a regular file;
// returns how many, 0 at or past the end. Several threads may read the same
// descriptor so at once. Where the position read by ReadDescriptor moves
// with it is the platform's (Windows moves it), so a caller reading both
// ways uses a descriptor of its own for each. Throws FileError (Read).
std::size_t ReadDescriptorAt(int fd, std::uint64_t offset, char* buffer, std::size_t size,
                             const std::string& name);

// Writes all `size` bytes. Throws FileError (Write), for instance when the
// disk is full.
void WriteDescriptor(int fd, const char* data, std::size_t size, const std::string& name);

// Puts the file offset back to the first byte. Throws FileError (Read) when
// `fd` cannot seek (a pipe).
void RewindDescriptor(int fd, const std::string& name);

// The size in bytes of the regular file behind `fd`, otherwise -1.
std::int64_t RegularFileSize(int fd) noexcept;

// The file offset the next read of `fd` starts at, or -1 where it has none
// (a pipe, a terminal).
std::int64_t DescriptorOffset(int fd) noexcept;

// Closes `fd` (a negative one is left alone). A failure loses nothing read.
void CloseDescriptor(int fd) noexcept;

}  // namespace veltral
