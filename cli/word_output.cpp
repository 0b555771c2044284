// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "word_output.h"

#include "files/file_name.h"
#include "files/unnamed_file.h"
#include "formats/array_names.h"
#include "formats/word_lines.h"

namespace veltral::cli {
namespace {

constexpr std::size_t kTextPiece = std::size_t{1} << 16;

}  // namespace

MemoryLayout LayoutFor(const ConvertOptions& options, MemoryFormat format) {
    MemoryLayout layout;
    layout.format = format;
    layout.word = options.word;
    layout.mode = options.mode;
    layout.overflow = options.overflow;
    layout.eol = options.eolGiven ? options.eol : DefaultLineEnd(format);
    layout.header = options.header;
    layout.arrayName =
        options.arrayName.empty() ? ArrayNameFor(format, options.input) : options.arrayName;
    layout.byteOrder = options.byteOrder;
    layout.radix = options.radix;
    layout.cType = options.cType;
    return layout;
}

std::string SpoolFolder(const ConvertOptions& options) {
    if (!options.output.empty()) return FolderOf(options.output);
    return TemporaryFolder();
}

EngineOptions EngineFor(const ConvertOptions& options) {
    EngineOptions engine;
    engine.threads = options.stdinIsTerminal && options.input == "-" ? 1 : options.threads;
    engine.chunkBytes = options.chunkBytes;
    return engine;
}

WordOutput::WordOutput(const ConvertOptions& options, OutputFile& file, ProgressLine& progress)
    : file_(file),
      progress_(progress),
      layout_(LayoutFor(options, options.format)),
      writer_(MakeMemoryFileWriter(layout_)) {
    const bool spooled = writer_->needsCount() ||
                         (options.output.empty() && options.overflow == OverflowMode::Error &&
                          options.job != ConvertOptions::Job::DecodeFile);
    lines_ = IsLineFormat(options.format) && !spooled;
    if (spooled) {
        spool_.emplace(SpoolFolder(options), ShowsValues(options.format),
                       options.word.bits > 32 ? 8 : 4);
    }
    text_.reserve(kTextPiece + 1024);
}

void WordOutput::begin() {
    if (spool_) return;  // the beginning may hold the count
    writer_->begin(text_, 0);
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

void WordOutput::finish() {
    if (spool_) {
        writer_->begin(text_, spool_->count());
        spool_->forEach([&](double value, std::uint64_t word) {
            writer_->append(text_, ++row_, value, word);
            flushIfFull();
        });
    }
    writer_->finish(text_);
    file_.write(text_);
    text_.clear();
    file_.commit();
}

}  // namespace veltral::cli
