// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "js_sample_bytes.h"

#include <cerrno>

#include "files/file_error.h"

namespace veltral::web {

std::size_t JsSampleBytes::readAt(std::uint64_t offset, char* buffer, std::size_t size) {
    const double got = reader_.call<double>("readAt", static_cast<double>(offset),
                                            reinterpret_cast<std::uintptr_t>(buffer), size);
    if (got < 0 || got > static_cast<double>(size)) {
        throw FileError(FileError::Action::Read, name_, EIO);
    }
    return static_cast<std::size_t>(got);
}

}  // namespace veltral::web
