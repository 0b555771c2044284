// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/sample_conversion.h"

namespace veltral {

// About how much text (all outputs together) a chunk or a block gathers
// before it is handed on: a MiB stays in cache and bounds the memory.
inline constexpr std::size_t kTextCap = std::size_t{1} << 20;

// A chunk's lines of one output, written in place by a worker and handed on
// whole, in file order, by the writer.
struct TextBuffer {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    // Hands what is written so far to `sink` as lines of output `output`,
    // unless nothing is, and empties the buffer for the next part.
    void handOn(ConversionSink& sink, std::size_t output) {
        if (size != 0) sink.text(output, std::string_view(data.get(), size));
        size = 0;
    }
};

}  // namespace veltral
