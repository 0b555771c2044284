// The writer thread of veltral-convert: every sample formatted once, in
// order, and a failed write reported on the caller's thread.
#include "line_pipeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <stdexcept>
#include <vector>

namespace veltral::cli {
namespace {

struct Seen {
    std::uint64_t row;
    double value;
    std::uint32_t word;
};

TEST(LinePipeline, FormatsEverySampleOnceInOrder) {
    // Sizes around the block boundaries: none, one, a block and a bit, many.
    for (const std::uint32_t count : {0u, 1u, 16384u, 16385u, 100001u}) {
        SCOPED_TRACE(count);
        std::vector<Seen> seen;
        LinePipeline lines([&](std::uint64_t row, double value, std::uint32_t word) {
            seen.push_back({row, value, word});
        });
        for (std::uint32_t i = 0; i < count; ++i) lines.push(i * 0.5, i ^ 0xA5A5u);
        lines.finish();
        ASSERT_EQ(seen.size(), count);
        for (std::uint32_t i = 0; i < count; ++i) {
            ASSERT_EQ(seen[i].row, i + 1u);
            ASSERT_EQ(seen[i].value, i * 0.5);
            ASSERT_EQ(seen[i].word, i ^ 0xA5A5u);
        }
    }
}

TEST(LinePipeline, AFailedWriteStopsTheCallerWithItsError) {
    std::uint64_t written = 0;
    LinePipeline lines([&](std::uint64_t row, double, std::uint32_t) {
        if (row == 20000) throw std::runtime_error("disk full");
        written = row;
    });
    try {
        for (std::uint32_t i = 0; i < 1000000; ++i) lines.push(0.0, i);
        lines.finish();
        FAIL() << "the write error was not reported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "disk full");
    }
    EXPECT_EQ(written, 19999u);
}

// Abandoned while the writer is inside its first block, the pipeline writes
// that block to its end and nothing of the three handed over after it.
TEST(LinePipeline, AnAbandonedPipelineWritesOnlyTheBlockInHand) {
    std::uint64_t written = 0;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        LinePipeline lines([&](std::uint64_t row, double, std::uint32_t) {
            if (row == 1) {
                entered.set_value();
                released.wait();
            }
            written = row;
        });
        // Three whole blocks of 16384 samples and part of a fourth.
        for (std::uint32_t i = 0; i < 50000; ++i) lines.push(0.0, i);
        entered.get_future().wait();
        lines.abandon();  // as when a bad token stops the run
        release.set_value();
    }
    EXPECT_EQ(written, 16384u);
}

}  // namespace
}  // namespace veltral::cli
