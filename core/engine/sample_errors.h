// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "words/word_format.h"

namespace veltral {

// A sample whose level lies outside the range of its words, where overflow
// is an error, with the 1-based line of its token. what() is
// "'TOKEN' does not fit in N-bit CODE words with F fraction bits (MIN to
// MAX)", the token as ShownToken shows it and MIN, MAX the exact ends of
// the range.
class SampleRangeError : public std::range_error {
  public:
    SampleRangeError(std::string_view token, const WordFormat& word, std::size_t line);
    std::size_t line() const noexcept { return line_; }

  private:
    std::size_t line_;
};

// An I value without its Q: the last of an odd number of samples taken as
// I/Q pairs, with its line. what() is "'TOKEN' is an I value without its Q:
// the samples are taken two at a time as I then Q".
class UnpairedSampleError : public std::runtime_error {
  public:
    UnpairedSampleError(std::string_view token, std::size_t line);
    std::size_t line() const noexcept { return line_; }

  private:
    std::size_t line_;
};

}  // namespace veltral
