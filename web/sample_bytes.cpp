// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "sample_bytes.h"

#include <algorithm>
#include <cstring>

namespace veltral::web {

std::size_t BytesInMemory::readAt(std::uint64_t offset, char* buffer, std::size_t size) {
    if (offset >= bytes_.size()) return 0;
    const auto got =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes_.size() - offset));
    std::memcpy(buffer, bytes_.data() + offset, got);
    return got;
}

}  // namespace veltral::web
