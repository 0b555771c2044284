// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace veltral {

// Words, with their samples when asked, kept in an unnamed temporary file
// rather than in memory, for the files whose header holds the number of
// words and for output that must wait until every sample has converted.
// Memory stays at one block (1 MiB) whatever the count. The file is gone
// when the object is.
class SampleSpool {
  public:
    // Creates the file in `folder` (see OpenUnnamedFile). Without `keepValues` only the
    // words are kept, and forEach() gives 0.0 for every value. Words of
    // `wordBytes` bytes (4 or 8) keep their low 32 or all 64 bits. Throws
    // FileError (Open).
    explicit SampleSpool(const std::string& folder, bool keepValues = true, int wordBytes = 8);
    ~SampleSpool();
    SampleSpool(const SampleSpool&) = delete;
    SampleSpool& operator=(const SampleSpool&) = delete;

    // Throws FileError (Write), for instance when the disk is full.
    void append(double value, std::uint64_t word) {
        if (used_ == blockSize_) flush();
        char* record = buffer_.data() + used_;
        if (keepValues_) {
            std::memcpy(record, &value, sizeof value);
            record += sizeof value;
        }
        if (wideWords_) {
            std::memcpy(record, &word, sizeof word);
        } else {
            const auto low = static_cast<std::uint32_t>(word);
            std::memcpy(record, &low, sizeof low);
        }
        used_ += recordSize_;
        ++count_;
    }

    std::uint64_t count() const noexcept { return count_; }

    // Reads the records back in pieces, in the order appended: once, after
    // the last append(), startReading() and then read() until it gives 0.
    void startReading();
    // Up to `room` of the records not yet read: their words into `words`,
    // their values into `values` (0.0 for each without keepValues); returns
    // how many. Throws FileError (Read).
    std::size_t read(std::uint64_t* words, double* values, std::size_t room);

    // Calls visit(value, word) for every sample, in the order appended; once,
    // after the last append().
    // Throws FileError (Read), or what `visit` throws.
    template <typename Visit>
    void forEach(Visit&& visit) {
        startReading();
        std::uint64_t words[256];
        double values[256];
        for (std::size_t count; (count = read(words, values, 256)) > 0;) {
            for (std::size_t i = 0; i < count; ++i) visit(values[i], words[i]);
        }
    }

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    void flush();
    // Reads up to a block of the records still unread into buffer_.
    void readBlock();

    std::string name_;  // for messages
    bool keepValues_;
    bool wideWords_;
    std::size_t recordSize_;  // bytes
    std::size_t blockSize_;   // a whole number of records, at most kBlockBytes
    int fd_ = -1;
    std::vector<char> buffer_;  // blockSize_ bytes
    std::size_t used_ = 0;      // bytes of buffer_ not yet written
    std::uint64_t count_ = 0;
    // Reading back: the records not yet read from the file, and the bytes
    // of buffer_ read from it and given out.
    std::uint64_t unread_ = 0;
    std::size_t filled_ = 0;
    std::size_t given_ = 0;
};

}  // namespace veltral
