// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/stream_prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "files/descriptor.h"

namespace veltral {

// Shared by the object and its thread, so that a thread left waiting in a
// read outlives the object safely.
struct StreamPrefetch::State {
    int fd;
    std::string name;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<char>> pieces;  // read, not yet taken
    std::size_t taken = 0;                 // bytes of the first piece taken
    bool ended = false;
    std::exception_ptr failure;
    bool cancelled = false;
    bool reading = false;  // the thread is in a read of the stream

    void run() {
        for (;;) {
            std::vector<char> piece(kPieceBytes);
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return pieces.size() < kPieces || cancelled; });
                if (cancelled) return;
                reading = true;
            }
            std::size_t got = 0;
            std::exception_ptr error;
            try {
                got = ReadDescriptor(fd, piece.data(), piece.size(), name);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex);
            reading = false;
            if (cancelled) return;
            if (error || got == 0) {
                failure = error;
                ended = true;
                changed.notify_all();
                return;
            }
            piece.resize(got);
            pieces.push_back(std::move(piece));
            changed.notify_all();
        }
    }
};

StreamPrefetch::StreamPrefetch(int fd, std::string name) : state_(std::make_shared<State>()) {
    state_->fd = fd;
    state_->name = std::move(name);
    thread_ = std::thread([state = state_] { state->run(); });
}

StreamPrefetch::~StreamPrefetch() {
    bool reading = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->cancelled = true;
        reading = state_->reading;
    }
    state_->changed.notify_all();
    if (reading) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

std::size_t StreamPrefetch::read(char* buffer, std::size_t size) {
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.changed.wait(lock, [&] { return !s.pieces.empty() || s.ended || s.cancelled; });
    if (s.cancelled) return 0;
    if (s.pieces.empty()) {
        if (s.failure) std::rethrow_exception(s.failure);
        return 0;
    }
    // Everything read so far that fits, so that a fast stream makes large chunks.
    std::size_t n = 0;
    while (n < size && !s.pieces.empty()) {
        std::vector<char>& piece = s.pieces.front();
        const std::size_t part = std::min(size - n, piece.size() - s.taken);
        std::memcpy(buffer + n, piece.data() + s.taken, part);
        n += part;
        s.taken += part;
        if (s.taken == piece.size()) {
            s.pieces.pop_front();
            s.taken = 0;
        }
    }
    s.changed.notify_all();
    return n;
}

void StreamPrefetch::cancel() noexcept {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->cancelled = true;
    }
    state_->changed.notify_all();
}

}  // namespace veltral
