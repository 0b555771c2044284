// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace veltral {

// Where a reader's bytes come from: an open file, standard input, or memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // Reads up to `size` (> 0) bytes into `buffer` and returns how many; 0
    // only at the end. May return fewer than asked at any time, as a pipe
    // does. Throws FileError (Read) when reading fails.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;

    // Stops a read that waits for more bytes, from another thread: it and
    // every later read return 0. A source that never waits long (a file,
    // memory) does nothing.
    virtual void cancel() noexcept {}
};

}  // namespace veltral
