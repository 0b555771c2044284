// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

namespace veltral {

// A number ±mantissa * 2^exponent, taken apart exactly.
struct BinaryNumber {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent = 0;

    // A finite double (a NaN or an infinity gives 0); -0.0 gives 0.
    static BinaryNumber OfDouble(double value) noexcept;
    // ±magnitude.
    static constexpr BinaryNumber OfInteger(bool negative, std::uint64_t magnitude) noexcept {
        return {negative, magnitude, 0};
    }
    // The number times 2^power.
    constexpr BinaryNumber scaled(int power) const noexcept {
        return {negative, mantissa, exponent + power};
    }
    constexpr BinaryNumber negated() const noexcept { return {!negative, mantissa, exponent}; }
};

// A sum of numbers and of products of two numbers, kept exactly, so that it
// is the same whatever order its terms come in: sums of parts gathered on
// several threads, added in any grouping, give the very same bits.
//
// Terms may be any BinaryNumber whose value lies within 2^-1140..2^1153 (a
// double times 2^F for F from -64 to 128, or an integer level), and
// products of two such; at most 2^64 terms. A fixed array of 64-bit limbs
// holds the positive and the negative terms apart, so adding never borrows.
class ExactSum {
  public:
    void add(const BinaryNumber& term) noexcept;
    // Adds a * b, exactly.
    void addProduct(const BinaryNumber& a, const BinaryNumber& b) noexcept;
    // Adds every term of `other`.
    void add(const ExactSum& other) noexcept;

    // The sum as mantissa * 2^exponent, the mantissa the exact sum's 53
    // leading bits correctly rounded (0.5 <= |mantissa| < 1; 0 for a zero
    // sum): for figures of sums beyond the range of a double.
    struct Split {
        double mantissa = 0;
        int exponent = 0;
    };
    Split split() const noexcept;
    // The sum rounded to a double (infinite beyond its range).
    double value() const noexcept;
    bool isZero() const noexcept;

  private:
    // Bit 0 of limb 0 stands for 2^-kBias: the smallest product of two terms.
    static constexpr int kBias = 2280;
    // Up to 2^(74 * 64 - kBias) = 2^2456: beyond 2^64 products of 2^1153.
    static constexpr int kLimbs = 74;

    using Limbs = std::array<std::uint64_t, kLimbs>;
    // Adds the 128-bit `high:low` times 2^position (position + kBias >= 0).
    static void AddAt(Limbs& limbs, std::uint64_t high, std::uint64_t low, int position) noexcept;

    Limbs positive_{};
    Limbs negative_{};
};

}  // namespace veltral
