// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/marked_text_source.h"

#include <algorithm>
#include <cstring>

#include "files/sample_text.h"

namespace veltral {

std::size_t MarkedTextSource::read(char* buffer, std::size_t size) {
    if (!started_) {
        started_ = true;
        static_assert(sizeof head_ == kByteOrderMark.size());
        markLength_ = ReadPastByteOrderMark(head_, headSize_, [&] {
            return source_.read(head_ + headSize_, sizeof head_ - headSize_);
        });
        headAt_ = markLength_;
    }
    if (headAt_ < headSize_) {
        const std::size_t n = std::min(size, headSize_ - headAt_);
        std::memcpy(buffer, head_ + headAt_, n);
        headAt_ += n;
        return n;
    }
    return source_.read(buffer, size);
}

}  // namespace veltral
