// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <cstdint>

#include "words/packed_chars.h"
#include "words/word_text.h"

namespace veltral {

// The decimal text of a row number that counts up by one, for the lines of
// a table: held in a register and moved on by one addition, so that no line
// divides by ten. Below 10^8 the digits live in one word, the least
// significant in the low byte, each as its value plus 0xF6, so that adding
// one carries through the nines by itself (AddToBiasedDigits); the number of
// digits is counted on as the rows reach the next power of ten. From 10^8 on,
// PutDecimal.
class RowDigits {
  public:
    explicit RowDigits(std::uint64_t row) noexcept : row_(row) {
        std::uint64_t rest = row % kFastRows;
        for (int i = 0; i < 8; ++i, rest /= 10) biased_ |= (kBias + rest % 10) << (8 * i);
        if (row >= kFastRows) {
            wider_ = ~std::uint64_t{0};
            return;
        }
        while (wider_ <= row) widen();
    }

    std::uint64_t row() const noexcept { return row_; }

    // Writes the row's digits, without leading zeros ("0" for 0), at `out`,
    // which has room for 20 characters, and returns their end.
    char* put(char* out) const noexcept {
        if (row_ >= kFastRows) return PutDecimal(out, row_);
        StoreChars(out, ByteSwap64(biased_ - (kBiasedZeros - kAsciiZeros)) >> shift_);
        return out + width_;
    }

    // Moves on to the next row: nine rows in ten only add one to the last
    // digit.
    void next() noexcept {
        ++row_;
        if ((biased_ & 0xFF) != 0xFF) [[likely]] {
            ++biased_;
            return;
        }
        biased_ = AddToBiasedDigits(biased_, 1);
        if (row_ == wider_) widen();  // one digit more (past 10^8, PutDecimal)
    }

  private:
    static constexpr std::uint64_t kFastRows = 100000000;
    static constexpr std::uint64_t kBias = 0xF6;
    static constexpr std::uint64_t kOnes = 0x0101010101010101u;
    static constexpr std::uint64_t kBiasedZeros = kOnes * kBias;
    static constexpr std::uint64_t kAsciiZeros = kOnes * '0';

    void widen() noexcept {
        ++width_;
        shift_ -= 8;
        wider_ = width_ < 8 ? wider_ * 10 : ~std::uint64_t{0};
    }

    std::uint64_t row_;
    std::uint64_t biased_ = 0;
    int width_ = 1;             // the digits of row_, below 10^8
    int shift_ = 56;            // the bits of leading zeros in the text's word
    std::uint64_t wider_ = 10;  // the first row with one digit more
};

}  // namespace veltral
