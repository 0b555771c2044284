// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/small_file.h"

#include <algorithm>

namespace veltral {

SmallFile ReadWhole(std::uint64_t size, std::size_t limit,
                    const std::function<std::size_t(char*, std::size_t)>& read) {
    SmallFile file;
    if (size > limit) {
        file.status = SmallFile::Status::TooLarge;
        return file;
    }
    std::string content;
    char chunk[1 << 16];
    while (content.size() <= limit) {
        const std::size_t got = read(chunk, std::min(sizeof chunk, limit + 1 - content.size()));
        if (got == 0) break;
        content.append(chunk, got);
    }
    if (content.size() > limit) {  // grew while it was read
        file.status = SmallFile::Status::TooLarge;
        return file;
    }
    file.status = SmallFile::Status::Read;
    file.content = std::move(content);
    return file;
}

}  // namespace veltral
