// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The pipeline on its own, with a job of numbered chunks whose work takes
// uneven time: delivery in order, chunks delivered in parts, counts of the
// chunks before, and a failure at any step stopping the run at once.
#include "engine/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace veltral {
namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Chunk i holds the items i*10 .. i*10 + size(i) - 1, where size(i) = i % 7.
// Each process() takes at most `partItems` of them, so a chunk may come
// back Full; with `counts` it also asks where its items begin.
class NumberJob : public PipelineJob {
  public:
    NumberJob(int threads, std::uint64_t chunks, std::size_t partItems, bool counts)
        : slots_(OrderedPipeline::SlotsFor(threads)),
          chunks_(chunks),
          partItems_(partItems),
          counts_(counts) {}

    std::optional<std::uint64_t> failProduce, failProcess, failDeliver;

    bool produce(std::size_t index) override {
        if (next_ == chunks_) return false;
        if (failProduce && next_ == *failProduce) throw Failure("produce " + std::to_string(next_));
        Slot& slot = slots_[index];
        slot.chunk = next_++;
        slot.taken = 0;
        slot.part.clear();
        return true;
    }
    bool inputEnded() const noexcept override { return next_ == chunks_; }

    Step process(std::size_t index, ChunkOrder& order) override {
        Slot& slot = slots_[index];
        const std::uint64_t size = slot.chunk % 7;
        if (slot.taken == 0 && counts_) {
            order.publishCount(size);
            order.publishCount(size + 100);  // ignored: counted already
            slot.before = order.itemsBefore();
        }
        std::mt19937 random(static_cast<unsigned>(slot.chunk));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
        if (failProcess && slot.chunk == *failProcess)
            throw Failure("process " + std::to_string(slot.chunk));
        slot.part.clear();
        while (slot.taken < size && slot.part.size() < partItems_) {
            slot.part.push_back(slot.chunk * 10 + slot.taken++);
        }
        return slot.taken < size ? Step::Full : Step::Done;
    }

    void deliver(std::size_t index) override {
        Slot& slot = slots_[index];
        if (failDeliver && slot.chunk == *failDeliver)
            throw Failure("deliver " + std::to_string(slot.chunk));
        if (counts_) {
            EXPECT_EQ(slot.before, itemsDelivered_) << "chunk " << slot.chunk;
        }
        if (slot.taken == slot.part.size()) {  // the chunk's first part
            EXPECT_EQ(slot.chunk, chunksDelivered_);
        }
        delivered.insert(delivered.end(), slot.part.begin(), slot.part.end());
        if (slot.taken == slot.chunk % 7) {
            ++chunksDelivered_;
            itemsDelivered_ += slot.taken;
        }
    }

    std::vector<std::uint64_t> delivered;

  private:
    struct alignas(64) Slot {
        std::uint64_t chunk = 0;
        std::uint64_t taken = 0;
        std::uint64_t before = 0;
        std::vector<std::uint64_t> part;
    };
    std::vector<Slot> slots_;
    std::uint64_t chunks_;
    std::size_t partItems_;
    bool counts_;
    std::uint64_t next_ = 0;  // under the pipeline's reading lock
    std::uint64_t chunksDelivered_ = 0;
    std::uint64_t itemsDelivered_ = 0;
};

// Every item of the chunks before `chunks`, in order.
std::vector<std::uint64_t> Items(std::uint64_t chunks) {
    std::vector<std::uint64_t> items;
    for (std::uint64_t chunk = 0; chunk < chunks; ++chunk) {
        for (std::uint64_t i = 0; i < chunk % 7; ++i) items.push_back(chunk * 10 + i);
    }
    return items;
}

TEST(OrderedPipeline, DeliversEveryChunkInOrderOnAnyNumberOfThreads) {
    struct Row {
        int threads;
        std::uint64_t chunks;
        std::size_t partItems;
        bool counts;
    };
    const Row rows[] = {{1, 0, 100, false}, {1, 1, 100, true},    {1, 50, 2, true},
                        {2, 1, 100, false}, {2, 60, 100, true},   {3, 60, 1, true},
                        {8, 200, 3, true},  {8, 200, 100, false}, {16, 90, 2, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.threads) + " threads, " + std::to_string(row.chunks) +
                     " chunks, parts of " + std::to_string(row.partItems));
        NumberJob job(row.threads, row.chunks, row.partItems, row.counts);
        OrderedPipeline::Run(job, row.threads);
        EXPECT_EQ(job.delivered, Items(row.chunks));
    }
}

TEST(OrderedPipeline, AFailureStopsTheRunAfterEveryChunkBeforeIt) {
    for (const char* step : {"produce", "process", "deliver"}) {
        for (const int threads : {1, 2, 8}) {
            for (const std::uint64_t failing : {0u, 1u, 37u}) {
                SCOPED_TRACE(std::string(step) + " of chunk " + std::to_string(failing) + ", " +
                             std::to_string(threads) + " threads");
                NumberJob job(threads, 120, 2, true);
                const std::string name = step;
                (name == "produce"   ? job.failProduce
                 : name == "process" ? job.failProcess
                                     : job.failDeliver) = failing;
                try {
                    OrderedPipeline::Run(job, threads);
                    ADD_FAILURE() << "no failure";
                } catch (const Failure& failure) {
                    EXPECT_EQ(std::string(failure.what()), name + " " + std::to_string(failing));
                }
                EXPECT_EQ(job.delivered, Items(failing));
            }
        }
    }
}

}  // namespace
}  // namespace veltral
