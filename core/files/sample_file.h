// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "words/number_text.h"

namespace veltral {

// Reading the samples of a sample file whole: white-space separated
// numbers by ParseNumber's syntax (see TokenReader for the file's rules).

// The conversion error for a token of a sample file, with the 1-based line
// (counted by line feeds) on which the token stands. text() holds the token,
// or its first kTokenTextKept bytes when it is longer (the message shows the
// same either way); what() is the same as ConvertError's.
class TokenError : public ConvertError {
  public:
    TokenError(std::string token, std::size_t line) : ConvertError(std::move(token)), line_(line) {}
    std::size_t line() const noexcept { return line_; }

  private:
    std::size_t line_;
};

// Where ReadSamples hands the samples, block by block.
class SampleSink {
  public:
    static constexpr std::size_t kBlock = 4096;

    virtual ~SampleSink() = default;
    // Called once, before any sample: the file's size in bytes when it is a
    // regular file, otherwise -1.
    virtual void begin(std::int64_t fileSize) { (void)fileSize; }
    // The next samples in file order, at most kBlock of them.
    virtual void take(std::span<const double> samples) = 0;
};

// Reads every sample of the sample file at `path`, in file order, each token
// converted by ParseNumber with `separator`, into `sink`, in memory bounded
// by a block. Throws FileError when the file cannot be opened or read,
// TokenError for the first token that is not a number or lies beyond the
// range of a double (some of the samples before it may have reached `sink`).
// The file is always closed.
void ReadSamples(const std::string& path, char separator, SampleSink& sink);

// Every sample of the sample file at `path`, as ReadSamples reads them.
// Nothing is returned on failure, so a failed load leaves the caller's
// samples as they were.
std::vector<double> LoadSamples(const std::string& path, char separator = '.');

}  // namespace veltral
