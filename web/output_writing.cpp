// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "output_writing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/parallel_blocks.h"
#include "engine/sample_errors.h"
#include "formats/word_lines.h"

namespace veltral::web {

namespace {

// The word of `value`; with OverflowMode::Error, a value that does not fit
// ends the writing with the message veltral-convert gives.
std::uint64_t WordOf(const Quantizer& quantize, const SampleTable& table, std::uint64_t index,
                     OverflowTally& overflows) {
    const QuantizedValue q = quantize(table.value(index));
    if (q.overflowed) [[unlikely]] {
        if (quantize.overflow() == OverflowMode::Error) {
            const SamplePlace place = table.place(index);
            throw SampleRangeError(place.token, quantize.format(), place.line);
        }
        overflows.add(static_cast<std::size_t>(index));
    }
    return q.word;
}

// The least magnitude from which a value may overflow, for the largest
// level of its sign: a level past it needs a scaled magnitude above it.
// Rounded down to a double, so that no value that overflows lies below.
double OverflowFrom(std::uint64_t largest, int fractionBits) {
    double units = static_cast<double>(largest);
    if (units >= 18446744073709551616.0 || static_cast<std::uint64_t>(units) > largest) {
        units = std::nextafter(units, 0.0);
    }
    return std::ldexp(units, -fractionBits);
}

}  // namespace

OutputWriting::OutputWriting(const SampleTable& table, const MemoryLayout& layout, int threads)
    : table_(table),
      layout_(layout),
      quantizer_(layout.word, layout.mode, layout.overflow),
      writer_(MakeMemoryFileWriter(layout)),
      lines_(IsLineFormat(layout.format)),
      threads_(std::max(threads, 1)),
      overflowAbove_(OverflowFrom(layout.word.maxPositiveMagnitude(), layout.word.fractionBits)),
      overflowBelow_(OverflowFrom(layout.word.maxNegativeMagnitude(), layout.word.fractionBits)),
      pieces_(static_cast<std::size_t>(threads_)),
      tallies_(static_cast<std::size_t>(threads_)) {}

void OutputWriting::takeWritten() {
    text_.insert(text_.end(), scratch_.begin(), scratch_.end());
    scratch_.clear();
}

bool OutputWriting::step(std::size_t bytes) {
    text_.clear();
    if (done_) return false;
    if (!begun_) {
        begun_ = true;
        writer_->begin(scratch_, table_.count());
        takeWritten();
    }
    if (lines_) {
        writeLines(bytes);
    } else {
        writeWords(bytes);
    }
    if (next_ == table_.count()) {
        writer_->finish(scratch_);
        takeWritten();
        done_ = true;
        overflows_.relabel([this](std::size_t index) { return table_.place(index).line; });
    }
    return !done_;
}

// Lines a block at a time: the block's words by the quantizer's short path,
// then each line from its word; only the values that may overflow (rare)
// are looked at alone, for the tally or the error.
std::uint64_t OutputWriting::appendLines(Text& out, std::uint64_t first, std::uint64_t end,
                                         std::size_t bytes, OverflowTally& overflows) const {
    constexpr std::uint64_t kBlock = 1024;
    const bool fourDigitHex = layout_.format == MemoryFormat::Hex && layout_.word.hexDigits() == 4;
    const double* const values = table_.values().data();
    std::uint64_t words[kBlock];
    const std::size_t start = out.size();
    std::size_t at = start;
    std::uint64_t i = first;
    while (i < end && at - start < bytes) {
        const auto n = static_cast<std::size_t>(std::min(kBlock, end - i));
        const double* const block = values + i;
        for (std::size_t k = 0; k < n; ++k) {
            if (block[k] >= overflowAbove_ || -block[k] >= overflowBelow_) [[unlikely]] {
                WordOf(quantizer_, table_, i + k, overflows);
            }
        }
        quantizer_.encode(block, words, n);
        // Room for the block's longest lines (a hex line stores 8 bytes
        // whatever its end).
        const std::size_t room = n * (fourDigitHex ? 8 : kMaxWordLine);
        if (out.size() < at + room) out.resize(std::max(2 * out.size(), at + room));
        char* line = out.data() + at;
        if (fourDigitHex) {
            for (std::size_t k = 0; k < n; ++k) {
                line = PutFourDigitHexLine(line, words[k], layout_.eol);
            }
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                line = PutWordLine(line, layout_.format, i + k + 1, block[k], words[k],
                                   layout_.word, layout_.eol);
            }
        }
        at = static_cast<std::size_t>(line - out.data());
        i += n;
    }
    out.resize(at);
    return i;
}

void OutputWriting::writeLines(std::size_t bytes) {
    const std::uint64_t count = table_.count();
    if (threads_ == 1) {
        next_ = appendLines(text_, next_, count, bytes, overflows_);
        return;
    }
    // About `bytes` of lines, their number foreseen from the lines so far.
    const double perLine =
        next_ > 0 ? static_cast<double>(lineBytes_) / static_cast<double>(next_) : 8.0;
    const std::uint64_t samples = std::min<std::uint64_t>(
        count - next_, std::max<std::uint64_t>(
                           1, static_cast<std::uint64_t>(static_cast<double>(bytes) / perLine)));
    const std::size_t block =
        static_cast<std::size_t>((samples + static_cast<std::uint64_t>(threads_) - 1) /
                                 static_cast<std::uint64_t>(threads_));
    const std::uint64_t first = next_;
    ForEachBlock(static_cast<std::size_t>(samples), block, threads_,
                 [&](std::size_t begin, std::size_t end, std::size_t piece) {
                     pieces_[piece].clear();
                     tallies_[piece] = OverflowTally{};
                     appendLines(pieces_[piece], first + begin, first + end, SIZE_MAX,
                                 tallies_[piece]);
                 });
    for (std::size_t piece = 0; piece < BlockCount(static_cast<std::size_t>(samples), block);
         ++piece) {
        text_.insert(text_.end(), pieces_[piece].begin(), pieces_[piece].end());
        lineBytes_ += pieces_[piece].size();
        overflows_.merge(tallies_[piece], 0);
    }
    next_ += samples;
}

void OutputWriting::writeWords(std::size_t bytes) {
    while (next_ < table_.count() && text_.size() + scratch_.size() < bytes) {
        const std::uint64_t word = WordOf(quantizer_, table_, next_, overflows_);
        writer_->append(scratch_, next_ + 1, table_.value(next_), word);
        ++next_;
    }
    takeWritten();
}

std::string OutputWriting::overflowSummary() const {
    return OverflowSummary(overflows_, table_.count(), layout_.overflow);
}

}  // namespace veltral::web
