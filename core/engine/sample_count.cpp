// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/sample_count.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/text_chunk_reader.h"
#include "files/descriptor.h"
#include "files/sample_text.h"

namespace veltral {
namespace {

// A piece's tokens: those that start in it before its first end-of-text
// byte, and whether it holds one (the text ends there).
struct PieceCount {
    std::uint64_t tokens = 0;
    bool ends = false;
};

// Reads [begin, end) at its offset, with the byte before it unless the
// text starts at `begin`, into `buffer`.
PieceCount CountPiece(int fd, std::uint64_t begin, std::uint64_t end, bool textStart,
                      const std::string& name, std::vector<char>& buffer) {
    const std::uint64_t from = textStart ? begin : begin - 1;
    const auto size = static_cast<std::size_t>(end - from);
    buffer.resize(size);
    std::size_t filled = 0;
    while (filled < size) {
        const std::size_t got =
            ReadDescriptorAt(fd, from + filled, buffer.data() + filled, size - filled, name);
        if (got == 0) break;  // shorter than it was: what is there counts
        filled += got;
    }
    const char* const first = buffer.data() + (begin - from);
    const char* stop = buffer.data() + filled;
    PieceCount count;
    if (first >= stop) return count;
    if (const void* mark = std::memchr(first, kEndOfText, static_cast<std::size_t>(stop - first))) {
        stop = static_cast<const char*>(mark);
        count.ends = true;
    }
    const bool afterSpace = first == buffer.data() || IsSampleSpace(first[-1]);
    count.tokens = CountTokenStarts(first, stop, afterSpace);
    return count;
}

}  // namespace

std::uint64_t CountSamples(int fd, std::uint64_t size, const std::string& name, int threads,
                           std::uint64_t pieceBytes) {
    const std::uint64_t piece = std::max<std::uint64_t>(pieceBytes, 1);
    // A byte-order mark as the first three bytes is no token's.
    char mark[3] = {};
    std::uint64_t start = 0;
    if (size >= 3 && ReadDescriptorAt(fd, 0, mark, 3, name) == 3 &&
        std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0) {
        start = 3;
    }
    const std::uint64_t pieces = size > start ? (size - start + piece - 1) / piece : 0;
    std::vector<PieceCount> counts(static_cast<std::size_t>(pieces));
    std::atomic<std::uint64_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        std::vector<char> buffer;
        for (std::uint64_t at = next++; at < pieces && !failed; at = next++) {
            const std::uint64_t begin = start + at * piece;
            try {
                counts[static_cast<std::size_t>(at)] =
                    CountPiece(fd, begin, std::min(size, begin + piece), at == 0, name, buffer);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) failure = std::current_exception();
                failed = true;
            }
        }
    };
    const auto workers = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(pieces, 1, static_cast<std::uint64_t>(std::max(threads, 1))));
    std::vector<std::thread> started;
    try {
        for (std::size_t i = 1; i < workers; ++i) started.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one do the rest.
    }
    work();
    for (std::thread& thread : started) thread.join();
    if (failure) std::rethrow_exception(failure);
    std::uint64_t total = 0;
    for (const PieceCount& count : counts) {
        total += count.tokens;
        if (count.ends) break;
    }
    return total;
}

}  // namespace veltral
