// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "files/byte_source.h"

namespace veltral {

// A stream (a pipe) read ahead on a thread of its own, for conversions on
// several threads: their read-ahead then waits on this, which cancel() can
// stop at once, rather than in a read of the stream itself, which only the
// stream's writer can end. So a fault found while the writer pauses is told
// at once. At most kPieces pieces of kPieceBytes wait read.
class StreamPrefetch : public ByteSource {
  public:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
    static constexpr std::size_t kPieces = 8;

    // Starts reading `fd` (named `name` in errors), which must stay open
    // while the object lives.
    StreamPrefetch(int fd, std::string name);
    // Stops reading. A thread still waiting in a read of the stream is left
    // to end by itself when that read returns, touching nothing of this.
    ~StreamPrefetch() override;
    StreamPrefetch(const StreamPrefetch&) = delete;
    StreamPrefetch& operator=(const StreamPrefetch&) = delete;

    // The bytes read ahead (as many as have come, up to `size`), waiting for
    // some when there are none; 0 at the
    // stream's end or after cancel(). Throws the stream's read failure
    // (FileError) in order, after the bytes before it.
    std::size_t read(char* buffer, std::size_t size) override;
    void cancel() noexcept override;

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace veltral
