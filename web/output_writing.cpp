// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "output_writing.h"

#include "engine/sample_errors.h"
#include "formats/word_lines.h"

namespace veltral::web {

OutputWriting::OutputWriting(const SampleTable& table, const MemoryLayout& layout)
    : table_(table),
      layout_(layout),
      quantizer_(layout.word, layout.mode, layout.overflow),
      writer_(MakeMemoryFileWriter(layout)),
      lines_(IsLineFormat(layout.format)) {}

bool OutputWriting::step(std::size_t bytes) {
    text_.clear();
    if (done_) return false;
    if (!begun_) {
        begun_ = true;
        writer_->begin(text_, table_.count());
    }
    if (lines_) {
        writeLines(bytes);
    } else {
        writeWords(bytes);
    }
    if (next_ == table_.count()) {
        writer_->finish(text_);
        done_ = true;
        overflows_.relabel([this](std::size_t index) { return table_.place(index).line; });
    }
    return !done_;
}

namespace {

// The word of `value`; with OverflowMode::Error, a value that does not fit
// ends the writing with the message veltral-convert gives.
std::uint64_t WordOf(const Quantizer& quantize, const SampleTable& table, std::uint64_t index,
                     OverflowTally& overflows) {
    const QuantizedValue q = quantize(table.values()[index]);
    if (q.overflowed) [[unlikely]] {
        if (quantize.overflow() == OverflowMode::Error) {
            const SamplePlace place = table.place(index);
            throw SampleRangeError(place.token, quantize.format(), place.line);
        }
        overflows.add(static_cast<std::size_t>(index));
    }
    return q.word;
}

}  // namespace

void OutputWriting::writeLines(std::size_t bytes) {
    const std::size_t start = text_.size();
    text_.resize(start + bytes + kMaxWordLine);
    char* at = text_.data() + start;
    char* const limit = at + bytes;
    const std::span<const double> values = table_.values();
    const bool fourDigitHex = layout_.format == MemoryFormat::Hex && layout_.word.hexDigits() == 4;
    while (next_ < values.size() && at < limit) {
        const std::uint64_t word = WordOf(quantizer_, table_, next_, overflows_);
        if (fourDigitHex) {
            at = PutFourDigitHexLine(at, word, layout_.eol);
        } else {
            at = PutWordLine(at, layout_.format, next_ + 1, values[next_], word, layout_.word,
                             layout_.eol);
        }
        ++next_;
    }
    text_.resize(static_cast<std::size_t>(at - text_.data()));
}

void OutputWriting::writeWords(std::size_t bytes) {
    const std::span<const double> values = table_.values();
    while (next_ < values.size() && text_.size() < bytes) {
        const std::uint64_t word = WordOf(quantizer_, table_, next_, overflows_);
        writer_->append(text_, next_ + 1, values[next_], word);
        ++next_;
    }
}

std::string OutputWriting::overflowSummary() const {
    return OverflowSummary(overflows_, table_.count(), layout_.overflow);
}

}  // namespace veltral::web
