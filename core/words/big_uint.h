// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace veltral {

// An unsigned integer below 2^(32 * kLimbs), for the exact decimal digits of
// a double (ExactDigits): a double scaled by a power of ten and its
// neighbours' half-distances stay below 2^1160. Little-endian 32-bit limbs
// with 64-bit products, so it needs no wide integer of the compiler's.
// Results beyond the capacity are not checked: the callers stay below it.
class BigUInt {
  public:
    static constexpr int kLimbs = 40;

    constexpr BigUInt() noexcept = default;
    explicit constexpr BigUInt(std::uint64_t value) noexcept {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
    }

    constexpr bool isZero() const noexcept { return size_ == 0; }

    // *this *= factor.
    constexpr void multiply(std::uint32_t factor) noexcept {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
        if (factor == 0) size_ = 0;
    }

    // *this *= 5^exponent, exponent >= 0.
    constexpr void multiplyByPowerOfFive(int exponent) noexcept {
        constexpr std::uint32_t kFiveTo13 = 1220703125;  // the largest power of 5 in 32 bits
        for (; exponent >= 13; exponent -= 13) multiply(kFiveTo13);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) rest *= 5;
        multiply(rest);
    }

    // *this *= 2^bits, bits >= 0.
    constexpr void shiftLeft(int bits) noexcept {
        if (size_ == 0 || bits == 0) return;
        const int whole = bits / 32;
        const int part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t limb = limbs_[i];
                limbs_[i] = (limb << part) | carry;
                carry = limb >> (32 - part);
            }
            if (carry != 0) limbs_[size_++] = carry;
        }
        if (whole != 0) {
            for (int i = size_ - 1; i >= 0; --i) limbs_[i + whole] = limbs_[i];
            for (int i = 0; i < whole; ++i) limbs_[i] = 0;
            size_ += whole;
        }
    }

    // *this *= 10^exponent, exponent >= 0.
    constexpr void multiplyByPowerOfTen(int exponent) noexcept {
        multiplyByPowerOfFive(exponent);
        shiftLeft(exponent);
    }

    // *this += other.
    constexpr void add(const BigUInt& other) noexcept {
        const int size = size_ > other.size_ ? size_ : other.size_;
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t sum = std::uint64_t{limbs_[i]} + other.limbs_[i] + carry;
            limbs_[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        size_ = size;
        if (carry != 0) limbs_[size_++] = 1;
    }

    // *this -= other, other <= *this.
    constexpr void subtract(const BigUInt& other) noexcept {
        std::uint32_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t taken = std::uint64_t{other.limbs_[i]} + borrow;
            borrow = limbs_[i] < taken ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - taken);
        }
        trim();
    }

    // -1, 0 or 1 as a is below, equal to or above b.
    friend constexpr int Compare(const BigUInt& a, const BigUInt& b) noexcept {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // Compare(a + b, c), without changing a or b.
    friend constexpr int CompareSum(const BigUInt& a, const BigUInt& b, const BigUInt& c) noexcept {
        BigUInt sum = a;
        sum.add(b);
        return Compare(sum, c);
    }

  private:
    constexpr void trim() noexcept {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    std::uint32_t limbs_[kLimbs] = {};
    int size_ = 0;  // limbs in use; the highest of them is not zero
};

}  // namespace veltral
