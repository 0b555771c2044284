// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

namespace veltral {

// What a chunk's work may ask about the chunks before it.
class ChunkOrder {
  public:
    virtual ~ChunkOrder() = default;
    // True when chunks are worked on by several threads at once.
    virtual bool parallel() const noexcept = 0;
    // Tells how many items (samples, words) this chunk holds. A job that
    // asks itemsBefore() must publish the count of every chunk, at the start
    // of its work on it; a second call for the same chunk is ignored.
    virtual void publishCount(std::uint64_t count) = 0;
    // The items of all chunks before this one, waiting until each of them
    // has published its count.
    virtual std::uint64_t itemsBefore() = 0;
};

// A job that OrderedPipeline runs over the chunks of its input. The job
// keeps SlotsFor(threads) places for chunks, numbered from 0; the pipeline
// says which place each step works on.
class PipelineJob {
  public:
    enum class Step {
        Done,  // the chunk's work is over
        Full,  // its results so far must be delivered, then work goes on
    };

    virtual ~PipelineJob() = default;

    // Reads the next chunk of the input into place `slot`: one chunk at a
    // time, in input order. Returns false when the input has no more. May
    // throw; the exception comes out of Run after every chunk before it has
    // been delivered.
    virtual bool produce(std::size_t slot) = 0;
    // True once a produce() has taken the input's end, so no chunk follows.
    virtual bool inputEnded() const noexcept = 0;
    // Works on the chunk in `slot`, on any thread, while other chunks are
    // worked on; only the chunk's own place and what the job shares
    // read-only may be touched. May throw, as produce().
    virtual Step process(std::size_t slot, ChunkOrder& order) = 0;
    // Hands on the results of the chunk in `slot`, on the thread that called
    // Run, in input order (a chunk that came back Full, once for each time).
    // An exception stops the run and comes out of Run.
    virtual void deliver(std::size_t slot) = 0;
    // When a run stops early, from the calling thread, before the workers
    // are joined: ends a produce() that waits for input, which then finds
    // the input's end.
    virtual void cancel() noexcept {}
};

// Runs a job over its chunks on worker threads (std::thread): the workers
// take turns reading the next chunk, work on their chunks side by side, and
// the calling thread delivers the results strictly in input order. With one
// thread, or when the first chunk already holds the whole input, everything
// runs on the calling thread alone, chunk after chunk, and no thread is
// started; so it does where no thread can be started at all.
class OrderedPipeline {
  public:
    // The places for chunks that a job needs for `threads` threads: two per
    // worker, so that each can start on a new chunk while its last waits to
    // be delivered. Memory stays bounded by them whatever the input.
    static std::size_t SlotsFor(int threads) noexcept {
        return threads <= 1 ? 1 : 2 * static_cast<std::size_t>(threads);
    }

    // Runs `job` to the end of its input, or until a step throws: then the
    // workers stop after their current step, are joined, and the first
    // exception in input order (or one from deliver) is thrown here.
    static void Run(PipelineJob& job, int threads);
};

}  // namespace veltral
