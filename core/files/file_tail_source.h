// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

#include "files/byte_source.h"
#include "files/input_file.h"

namespace veltral {

// The bytes of a regular file from `offset` on, each read at its place
// (InputFile::readAt): the file's own position stays where it is, so that
// several of these read one file side by side.
class FileTailSource : public ByteSource {
  public:
    // `file` stays the caller's and outlives this one.
    FileTailSource(const InputFile& file, std::uint64_t offset) noexcept
        : file_(file), offset_(offset) {}

    // Throws FileError (Read) when reading fails.
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t got = file_.readAt(offset_, buffer, size);
        offset_ += got;
        return got;
    }

  private:
    const InputFile& file_;
    std::uint64_t offset_;
};

}  // namespace veltral
