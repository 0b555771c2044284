// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "sample_table.h"

#include <algorithm>

#include "engine/sample_scan.h"

namespace veltral::web {

SamplePlace SampleTable::place(std::uint64_t index) const {
    const auto after = std::upper_bound(
        chunks_.begin(), chunks_.end(), index,
        [](std::uint64_t i, const ChunkMark& chunk) { return i < chunk.firstSample; });
    if (after == chunks_.begin()) return {};
    const ChunkMark& mark = *(after - 1);
    if (mark.longToken) return {mark.linesBefore + 1, mark.longText};

    std::string text(mark.length, ' ');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const std::size_t got =
            bytes_->readAt(mark.offset + filled, text.data() + filled, text.size() - filled);
        if (got == 0) return {};
        filled += got;
    }
    TextChunk chunk;
    chunk.begin = text.data();
    chunk.end = text.data() + text.size();
    ScanCursor cursor(chunk);
    SampleFault fault;
    std::uint64_t left = index - mark.firstSample;
    SamplePlace found;
    ScanSamples(chunk, cursor, '.', fault, [&](double, std::string_view token, std::size_t line) {
        if (left-- != 0) return Take::Next;
        found = {mark.linesBefore + line, std::string(token.substr(0, kTokenTextKept))};
        return Take::Full;
    });
    return found;
}

}  // namespace veltral::web
