// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/memory_formats.h"
#include "sample_table.h"
#include "words/overflow_tally.h"
#include "words/sample_array.h"
#include "words/word_format.h"

namespace veltral::web {

// Writes the loaded samples as a file of `layout`, a piece at a time, byte
// for byte what veltral-convert writes for the same samples and options:
// the words by Quantizer in `layout.mode` with `layout.overflow`, a line
// format's lines as the engine's workers write them, every other format by
// its writer (which is given the number of words first).
class OutputWriting {
  public:
    // `table` must outlive the writing; `layout` must suit
    // MakeMemoryFileWriter. A line format's lines are written on `threads`
    // threads, a piece of the samples each, and joined in their order.
    OutputWriting(const SampleTable& table, const MemoryLayout& layout, int threads = 1);

    // Writes the next piece, about `bytes` long (whole lines), and returns
    // false once the file's end is written. Throws SampleRangeError (the
    // token and its line) for the first sample that does not fit with
    // OverflowMode::Error: nothing of the file is to be kept then.
    bool step(std::size_t bytes);
    // The text the last step() wrote.
    std::string_view text() const noexcept { return {text_.data(), text_.size()}; }

    std::uint64_t samplesWritten() const noexcept { return next_; }
    // The samples that overflowed so far, with their lines once done.
    const OverflowTally& overflows() const noexcept { return overflows_; }
    // veltral-convert's line on them ("16 of 32 samples saturated (the
    // first on line 17)"), "" when none did; once step() returned false.
    std::string overflowSummary() const;

  private:
    // Text grown without filling its new room first: every byte of it is
    // written once, by a line.
    using Text = SampleArray<char>;

    // Appends the lines of samples from `first` on, up to `end` or until
    // `bytes` are written, to `out`; returns where it stopped.
    std::uint64_t appendLines(Text& out, std::uint64_t first, std::uint64_t end, std::size_t bytes,
                              OverflowTally& overflows) const;
    // Appends what the writer wrote to `scratch_` and empties it.
    void takeWritten();
    void writeLines(std::size_t bytes);
    void writeWords(std::size_t bytes);

    const SampleTable& table_;
    MemoryLayout layout_;
    Quantizer quantizer_;
    std::unique_ptr<MemoryFileWriter> writer_;
    bool lines_;
    int threads_;
    // Values from these magnitudes up (positive, negative) may overflow.
    double overflowAbove_;
    double overflowBelow_;
    bool begun_ = false;
    bool done_ = false;
    std::uint64_t next_ = 0;       // the next sample to write
    std::uint64_t lineBytes_ = 0;  // of the lines written on threads so far
    Text text_;
    std::string scratch_;                 // the writer's text of this step
    std::vector<Text> pieces_;            // the threads' texts
    std::vector<OverflowTally> tallies_;  // and their overflows
    OverflowTally overflows_;             // by index until done
};

}  // namespace veltral::web
