// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/ordered_pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace veltral {
namespace {

constexpr std::uint64_t kNoChunk = std::numeric_limits<std::uint64_t>::max();

// Thrown through a job's process() to end it when the run stops.
struct Stopped {};

// The counts of the chunks before, when everything runs on one thread: the
// chunks come one after another, so the earlier ones have all been counted.
class SequentialOrder : public ChunkOrder {
  public:
    bool parallel() const noexcept override { return false; }
    void publishCount(std::uint64_t count) override {
        if (!counted_) pending_ = count;
        counted_ = true;
    }
    std::uint64_t itemsBefore() override { return before_; }
    // Moves on to the next chunk.
    void next() noexcept {
        before_ += pending_;
        pending_ = 0;
        counted_ = false;
    }

  private:
    std::uint64_t before_ = 0;
    std::uint64_t pending_ = 0;
    bool counted_ = false;
};

void RunAlone(PipelineJob& job, bool produced) {
    SequentialOrder order;
    for (;;) {
        if (!produced && !job.produce(0)) return;
        produced = false;
        PipelineJob::Step step;
        do {
            step = job.process(0, order);
            job.deliver(0);
        } while (step == PipelineJob::Step::Full);
        order.next();
        if (job.inputEnded()) return;
    }
}

class Runner {
  public:
    Runner(PipelineJob& job, std::size_t slots) : job_(job), slots_(slots), info_(slots) {}

    // Chunk 0, already produced into slot 0, goes to the first worker.
    // Returns false when not even one thread could be started (a build
    // without threads): nothing has been run then. Fewer threads than asked
    // for do the work between them.
    bool start(int threads) {
        info_[0].chunk = 0;
        info_[0].state = State::Working;
        nextChunk_ = 1;
        try {
            for (int i = 0; i < threads; ++i) {
                workers_.emplace_back([this, i] { work(i == 0); });
            }
        } catch (const std::system_error&) {
            if (workers_.empty()) return false;
        } catch (...) {
            stop();
            throw;
        }
        return true;
    }

    // Delivers every chunk in order; rethrows the first failure.
    void deliverAll() {
        for (std::uint64_t chunk = 0;;) {
            const std::size_t slot = chunk % slots_;
            std::exception_ptr failure;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [&] { return isReady(slot, chunk) || endChunk_ <= chunk; });
                if (!isReady(slot, chunk)) return;
                failure = info_[slot].failure;
            }
            if (failure) std::rethrow_exception(failure);
            job_.deliver(slot);
            std::lock_guard<std::mutex> lock(mutex_);
            if (info_[slot].state == State::Partial) {
                info_[slot].state = State::Resumed;
                resumed_.notify_all();
            } else {
                info_[slot] = SlotInfo{};
                ++chunk;
                freed_.notify_all();
            }
        }
    }

    // Stops the workers after their current step and waits for them.
    void stop() noexcept {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            stopped_.store(true, std::memory_order_relaxed);
        }
        freed_.notify_all();
        resumed_.notify_all();
        counted_.notify_all();
        job_.cancel();
        for (std::thread& worker : workers_) {
            if (worker.joinable()) worker.join();
        }
    }

  private:
    enum class State { Free, Working, Ready, Partial, Resumed };
    struct SlotInfo {
        std::uint64_t chunk = kNoChunk;
        State state = State::Free;
        std::exception_ptr failure;
        bool counted = false;
        std::uint64_t count = 0;
        std::uint64_t itemsBefore = 0;  // once countedChunks_ has passed the chunk
    };

    // ChunkOrder for the chunk in one slot.
    class SlotOrder : public ChunkOrder {
      public:
        SlotOrder(Runner& runner, std::size_t slot) : runner_(runner), slot_(slot) {}
        bool parallel() const noexcept override { return true; }
        void publishCount(std::uint64_t count) override {
            std::lock_guard<std::mutex> lock(runner_.mutex_);
            runner_.publishLocked(slot_, count);
        }
        std::uint64_t itemsBefore() override {
            std::unique_lock<std::mutex> lock(runner_.mutex_);
            const std::uint64_t chunk = runner_.info_[slot_].chunk;
            runner_.counted_.wait(
                lock, [&] { return runner_.countedChunks_ > chunk || runner_.stopping_; });
            if (runner_.countedChunks_ <= chunk) throw Stopped{};
            return runner_.info_[slot_].itemsBefore;
        }

      private:
        Runner& runner_;
        std::size_t slot_;
    };

    bool isReady(std::size_t slot, std::uint64_t chunk) const {
        return info_[slot].chunk == chunk &&
               (info_[slot].state == State::Ready || info_[slot].state == State::Partial);
    }

    // Records a chunk's count and moves the known prefix over every chunk
    // whose count is now known.
    void publishLocked(std::size_t slot, std::uint64_t count) {
        if (info_[slot].counted) return;
        info_[slot].counted = true;
        info_[slot].count = count;
        bool moved = false;
        for (;;) {
            SlotInfo& next = info_[countedChunks_ % slots_];
            if (next.chunk != countedChunks_ || !next.counted) break;
            next.itemsBefore = countedItems_;
            countedItems_ += next.count;
            ++countedChunks_;
            moved = true;
        }
        if (moved) counted_.notify_all();
    }

    void work(bool hasFirstChunk) {
        if (hasFirstChunk) processChunk(0);
        for (;;) {
            std::size_t slot = 0;
            {
                std::lock_guard<std::mutex> reading(readMutex_);
                if (inputDone_ || stopped_.load(std::memory_order_relaxed)) return;
                const std::uint64_t chunk = nextChunk_;
                slot = chunk % slots_;
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    freed_.wait(lock,
                                [&] { return info_[slot].state == State::Free || stopping_; });
                    if (stopping_) return;
                    info_[slot].chunk = chunk;
                    info_[slot].state = State::Working;
                }
                bool got = true;
                std::exception_ptr failure;
                try {
                    got = job_.produce(slot);
                } catch (...) {
                    failure = std::current_exception();
                }
                const bool ended = !got || failure || job_.inputEnded();
                if (ended) inputDone_ = true;
                if (got) ++nextChunk_;
                if (ended || failure) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    endChunk_ = got ? chunk + 1 : chunk;
                    if (!got) info_[slot] = SlotInfo{};
                    if (failure) {
                        publishLocked(slot, 0);
                        info_[slot].failure = failure;
                        info_[slot].state = State::Ready;
                    }
                    ready_.notify_all();
                    if (!got || failure) return;
                }
            }
            processChunk(slot);
        }
    }

    void processChunk(std::size_t slot) {
        SlotOrder order(*this, slot);
        for (;;) {
            if (stopped_.load(std::memory_order_relaxed)) return;
            PipelineJob::Step step = PipelineJob::Step::Done;
            std::exception_ptr failure;
            try {
                step = job_.process(slot, order);
            } catch (const Stopped&) {
                return;
            } catch (...) {
                failure = std::current_exception();
            }
            std::unique_lock<std::mutex> lock(mutex_);
            if (failure) {
                publishLocked(slot, 0);  // the chunks after it must not wait on it
                info_[slot].failure = failure;
                step = PipelineJob::Step::Done;
            }
            const bool done = step == PipelineJob::Step::Done;
            info_[slot].state = done ? State::Ready : State::Partial;
            ready_.notify_all();
            if (done) return;
            resumed_.wait(lock, [&] { return info_[slot].state == State::Resumed || stopping_; });
            if (stopping_) return;
            info_[slot].state = State::Working;
        }
    }

    PipelineJob& job_;
    const std::size_t slots_;
    std::vector<std::thread> workers_;

    std::mutex readMutex_;  // held while a worker reads a chunk
    std::uint64_t nextChunk_ = 0;
    bool inputDone_ = false;

    std::mutex mutex_;                 // guards everything below
    std::condition_variable freed_;    // a slot became free
    std::condition_variable ready_;    // a chunk's results wait for delivery, or the input ended
    std::condition_variable resumed_;  // a Full chunk was delivered
    std::condition_variable counted_;  // the known prefix of counts moved
    std::vector<SlotInfo> info_;
    std::uint64_t endChunk_ = kNoChunk;  // the number of chunks, once known
    std::uint64_t countedChunks_ = 0;    // chunks before this one have published counts
    std::uint64_t countedItems_ = 0;     // and hold this many items
    bool stopping_ = false;
    std::atomic<bool> stopped_{false};
};

}  // namespace

void OrderedPipeline::Run(PipelineJob& job, int threads) {
    threads = std::max(threads, 1);
    if (threads == 1) return RunAlone(job, false);
    if (!job.produce(0)) return;
    if (job.inputEnded()) return RunAlone(job, true);
    Runner runner(job, SlotsFor(threads));
    if (!runner.start(threads)) return RunAlone(job, true);
    try {
        runner.deliverAll();
    } catch (...) {
        runner.stop();
        throw;
    }
    runner.stop();
}

}  // namespace veltral
