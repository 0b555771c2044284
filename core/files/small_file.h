// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace veltral {

// A small file read whole, such as a settings file.
struct SmallFile {
    enum class Status {
        Read,        // `content` holds the file
        Missing,     // no such file (a dangling link included)
        NotRegular,  // a folder, pipe, socket or device: never read
        TooLarge,    // more than the limit: not kept
    };
    Status status = Status::Missing;
    std::string content;
};

// Reads the regular file at `path` when it holds at most `limit` bytes.
// Nothing but a regular file is read: a pipe, a device such as /dev/zero or
// a folder gives NotRegular without a byte read, and the file is opened
// without blocking and looked at again once open, so no pipe put there
// meanwhile can hold the caller up. Reads at most `limit` + 1 bytes, also
// from a file that grows while it is read. Throws FileError (Open, Read)
// for other failures, such as no access.
SmallFile ReadSmallFile(const std::string& path, std::size_t limit);

// For the platform's ReadSmallFile: the open regular file of `size` bytes
// read whole by read(buffer, room), which returns how many bytes it put in
// `buffer` (at most `room`), 0 at the end, and throws on failure. TooLarge
// without a byte read when `size` is above `limit`, or when the file grows
// past it while it is read; at most `limit` + 1 bytes are read.
SmallFile ReadWhole(std::uint64_t size, std::size_t limit,
                    const std::function<std::size_t(char*, std::size_t)>& read);

}  // namespace veltral
