#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace veltral::cli {

// Formats and writes the output lines on a second thread while the caller
// reads, parses and encodes the next samples, so that wide lines (the grid's
// DEC text, the table's value) cost little more than the hex words.
//
// The caller push()es every sample in file order; `format(row, value, word)`
// runs on the writer thread for each of them in that same order (rows count
// from 1), and is the only code that touches the output until finish() has
// returned. Samples travel in a few blocks of fixed size, so memory stays
// bounded whatever the input.
//
// An exception thrown by `format` (a failed write) stops the writer; the next
// push() or finish() rethrows it on the caller's thread. Destroying the
// pipeline without finish() (the caller met a bad token) stops the writer
// after the block in hand and discards the rest.
template <typename Format>
class LinePipeline {
public:
    explicit LinePipeline(Format format) : format_(std::move(format)) {
        for (Block& block : blocks_) block.samples.reserve(kBlockSize);
        writer_ = std::thread([this] { writeBlocks(); });
    }

    LinePipeline(const LinePipeline&) = delete;
    LinePipeline& operator=(const LinePipeline&) = delete;

    ~LinePipeline() {
        if (!writer_.joinable()) return;
        abandon();
        writer_.join();
    }

    // Gives up without finish(): the writer stops after the block in hand
    // and the samples it has not begun are never formatted. The destructor
    // does it when finish() was not called.
    void abandon() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            abandoned_ = true;
        }
        changed_.notify_all();
    }

    void push(double value, std::uint64_t word) {
        Block& block = blocks_[filling_];
        block.samples.push_back({value, word});
        if (block.samples.size() == kBlockSize) handOver();
    }

    // Hands over the last samples, waits until every line is formatted and
    // rethrows the writer's exception, if any.
    void finish() {
        if (!blocks_[filling_].samples.empty()) handOver();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            finishing_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return writerDone_; });
        }
        writer_.join();
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    static constexpr std::size_t kBlockSize = 1 << 14;
    static constexpr std::size_t kBlocks = 4;

    struct Sample {
        double value;
        std::uint64_t word;
    };
    // Each on its own cache line, so the two threads never share one.
    struct alignas(64) Block {
        std::vector<Sample> samples;
        bool full = false;  // handed to the writer, not yet written
    };

    // Marks the block being filled as full and waits for the next one to be free.
    void handOver() {
        std::unique_lock<std::mutex> lock(mutex_);
        blocks_[filling_].full = true;
        changed_.notify_all();
        filling_ = (filling_ + 1) % kBlocks;
        changed_.wait(lock, [this] { return !blocks_[filling_].full || writerDone_; });
        if (failure_) std::rethrow_exception(failure_);
        blocks_[filling_].samples.clear();
    }

    // Blocks are filled and written in the same ring order, so when the next
    // block is not full, none is.
    void writeBlocks() {
        std::size_t writing = 0;
        std::uint64_t row = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] {
                    return blocks_[writing].full || finishing_ || abandoned_;
                });
                if (abandoned_ || !blocks_[writing].full) break;
            }
            try {
                for (const Sample& sample : blocks_[writing].samples) {
                    format_(++row, sample.value, sample.word);
                }
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                failure_ = std::current_exception();
                break;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                blocks_[writing].full = false;
            }
            changed_.notify_all();
            writing = (writing + 1) % kBlocks;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        writerDone_ = true;
        changed_.notify_all();
    }

    Format format_;
    Block blocks_[kBlocks];
    alignas(64) std::size_t filling_ = 0;  // the caller's block
    alignas(64) std::mutex mutex_;
    std::condition_variable changed_;
    bool finishing_ = false;  // finish() waits for the last lines
    bool abandoned_ = false;  // the caller gave up; the rest is discarded
    bool writerDone_ = false;
    std::exception_ptr failure_;
    std::thread writer_;
};

}  // namespace veltral::cli
