#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace veltral {

// Samples with their words, kept in an unnamed temporary file rather than in
// memory, for the files whose header holds the number of words and for
// output that must wait until every sample has converted. Memory stays at
// one block (1 MiB) whatever the count. The file is gone when the object is.
class SampleSpool {
  public:
    // Creates the file in `folder` (O_TMPFILE, or a named file removed at
    // once where the file system lacks it). Throws FileError (Open).
    explicit SampleSpool(const std::string& folder);
    ~SampleSpool();
    SampleSpool(const SampleSpool&) = delete;
    SampleSpool& operator=(const SampleSpool&) = delete;

    // Throws FileError (Write), for instance when the disk is full.
    void append(double value, std::uint32_t word) {
        if (used_ == kBlockSize) flush();
        std::memcpy(buffer_.data() + used_, &value, sizeof value);
        std::memcpy(buffer_.data() + used_ + sizeof value, &word, sizeof word);
        used_ += kRecordSize;
        ++count_;
    }

    std::uint64_t count() const noexcept { return count_; }

    // Calls visit(value, word) for every sample, in the order appended; once,
    // after the last append().
    // Throws FileError (Read), or what `visit` throws.
    template <typename Visit>
    void forEach(Visit&& visit) {
        flush();
        rewind();
        std::uint64_t left = count_;
        while (left > 0) {
            const std::size_t records = readBlock(left);
            for (std::size_t i = 0; i < records; ++i) {
                double value;
                std::uint32_t word;
                std::memcpy(&value, buffer_.data() + i * kRecordSize, sizeof value);
                std::memcpy(&word, buffer_.data() + i * kRecordSize + sizeof value, sizeof word);
                visit(value, word);
            }
            left -= records;
        }
    }

  private:
    static constexpr std::size_t kRecordSize = sizeof(double) + sizeof(std::uint32_t);
    static constexpr std::size_t kBlockSize = kRecordSize * 87381;  // just under 1 MiB

    void flush();
    void rewind();
    // Reads up to a block of the `left` records still unread into buffer_;
    // returns how many it read.
    std::size_t readBlock(std::uint64_t left);

    std::string folder_;  // for messages
    int fd_ = -1;
    std::vector<char> buffer_;  // kBlockSize bytes
    std::size_t used_ = 0;      // bytes of buffer_ not yet written
    std::uint64_t count_ = 0;
};

}  // namespace veltral
