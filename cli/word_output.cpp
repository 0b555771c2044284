// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "word_output.h"

#include <stdexcept>
#include <string>

#include "engine/spooled_words.h"
#include "formats/word_lines.h"

namespace veltral::cli {
namespace {

constexpr std::size_t kTextPiece = std::size_t{1} << 16;

}  // namespace

WordOutput::WordOutput(const OutputPlan& output, const std::string& spoolFolder, OutputFile& file,
                       ProgressLine& progress, const EngineOptions& engine, WordCount count)
    : file_(file),
      progress_(progress),
      engine_(engine),
      layout_(output.layout),
      writer_(MakeMemoryFileWriter(layout_)) {
    workers_ = !output.holdUntilAllFit && writer_->writesApart() &&
               (!writer_->needsCount() || count == WordCount::Ahead);
    const bool spooled = !workers_ && (writer_->needsCount() || output.holdUntilAllFit);
    // Packed pairs: the pairs' words, packed on this thread.
    lines_ = IsLineFormat(layout_.format) && !spooled && layout_.complex != ComplexLayout::Packed;
    if (spooled) {
        spool_.emplace(spoolFolder, ShowsValues(layout_.format), layout_.word.bits > 32 ? 8 : 4);
    }
    text_.reserve(kTextPiece + 1024);
}

void WordOutput::begin() {
    if (spool_) return;  // the beginning may hold the count
    writer_->begin(text_, count_);
    file_.write(text_);
    text_.clear();
}

void WordOutput::text(std::size_t, std::string_view text) { file_.write(text); }

void WordOutput::words(std::span<const double> values, std::span<const std::uint64_t> words) {
    if (spool_) {
        for (std::size_t i = 0; i < words.size(); ++i) spool_->append(values[i], words[i]);
        return;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        writer_->append(text_, ++row_, values[i], words[i]);
        flushIfFull();
    }
}

void WordOutput::progress(std::uint64_t bytes) { progress_.update(bytes); }

void WordOutput::flushIfFull() {
    if (text_.size() < kTextPiece) return;
    file_.write(text_);
    text_.clear();
}

void WordOutput::keepWritten() noexcept {
    try {
        if (!spool_) file_.write(text_);
        text_.clear();
        file_.keepWritten();
    } catch (...) {  // an output that fails too: the fault before it is told
    }
}

void WordOutput::finish(std::uint64_t words) {
    if (needsCount() && words != count_) {
        throw std::runtime_error("the input changed while it was read: " + std::to_string(count_) +
                                 " counted, " + std::to_string(words) + " read");
    }
    if (spool_) {
        writer_->begin(text_, spool_->count());
        if (writer_->writesApart()) {
            file_.write(text_);
            text_.clear();
            WriteSpooledWords(*spool_, *writer_, *this, engine_);
        } else {
            spool_->forEach([&](double value, std::uint64_t word) {
                writer_->append(text_, ++row_, value, word);
                flushIfFull();
            });
        }
    }
    writer_->finish(text_);
    file_.write(text_);
    text_.clear();
    file_.commit();
}

}  // namespace veltral::cli
