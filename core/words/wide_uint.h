// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Wide unsigned arithmetic and byte swapping, on the compiler's own 128-bit
// integer and builtins where it has them, on portable code otherwise. The
// build option VELTRAL_PORTABLE_ARITHMETIC forces the portable code so that
// a test build can run it on any compiler.
#ifndef VELTRAL_USE_INT128
#if defined(__SIZEOF_INT128__)
#define VELTRAL_USE_INT128 1
#else
#define VELTRAL_USE_INT128 0
#endif
#endif

#ifndef VELTRAL_USE_BUILTINS
#if defined(__GNUC__) || defined(__clang__)
#define VELTRAL_USE_BUILTINS 1
#else
#define VELTRAL_USE_BUILTINS 0
#endif
#endif

namespace veltral {

// An unsigned 128-bit integer with the operations the number texts use:
// wrapping +, -, *, &, shifts by 0..127, comparison, and an explicit
// conversion to its low 64 bits. Always built, so that tests compare it
// with the compiler's own where there is one.
class PortableUInt128 {
  public:
    constexpr PortableUInt128() noexcept = default;
    constexpr PortableUInt128(std::uint64_t low) noexcept : low_(low) {}  // as the builtin converts

    constexpr explicit operator std::uint64_t() const noexcept { return low_; }
    static constexpr PortableUInt128 Of(std::uint64_t high, std::uint64_t low) noexcept {
        return PortableUInt128(high, low);
    }
    constexpr std::uint64_t high() const noexcept { return high_; }
    constexpr std::uint64_t low() const noexcept { return low_; }

    friend constexpr PortableUInt128 operator+(PortableUInt128 a, PortableUInt128 b) noexcept {
        const std::uint64_t low = a.low_ + b.low_;
        return PortableUInt128(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr PortableUInt128 operator-(PortableUInt128 a, PortableUInt128 b) noexcept {
        const std::uint64_t low = a.low_ - b.low_;
        return PortableUInt128(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), low);
    }
    friend constexpr PortableUInt128 operator*(PortableUInt128 a, PortableUInt128 b) noexcept {
        // The low 128 bits: the full product of the low halves plus the
        // low halves of the cross products.
        const std::uint64_t a0 = a.low_ & 0xFFFFFFFFu, a1 = a.low_ >> 32;
        const std::uint64_t b0 = b.low_ & 0xFFFFFFFFu, b1 = b.low_ >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        const std::uint64_t low = (middle << 32) | (p00 & 0xFFFFFFFFu);
        const std::uint64_t high =
            p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) + a.high_ * b.low_ + a.low_ * b.high_;
        return PortableUInt128(high, low);
    }
    friend constexpr PortableUInt128 operator&(PortableUInt128 a, PortableUInt128 b) noexcept {
        return PortableUInt128(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr PortableUInt128 operator<<(PortableUInt128 a, int shift) noexcept {
        if (shift == 0) return a;
        if (shift >= 64) return PortableUInt128(a.low_ << (shift - 64), 0);
        return PortableUInt128((a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift);
    }
    friend constexpr PortableUInt128 operator>>(PortableUInt128 a, int shift) noexcept {
        if (shift == 0) return a;
        if (shift >= 64) return PortableUInt128(0, a.high_ >> (shift - 64));
        return PortableUInt128(a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift)));
    }
    friend constexpr bool operator==(PortableUInt128 a, PortableUInt128 b) noexcept {
        return a.high_ == b.high_ && a.low_ == b.low_;
    }
    friend constexpr bool operator<(PortableUInt128 a, PortableUInt128 b) noexcept {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }

  private:
    constexpr PortableUInt128(std::uint64_t high, std::uint64_t low) noexcept
        : high_(high), low_(low) {}

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

#if VELTRAL_USE_INT128
__extension__ typedef unsigned __int128 UInt128;
#else
using UInt128 = PortableUInt128;
#endif

// The bytes of `word` in the opposite order, without builtins.
constexpr std::uint64_t PortableByteSwap64(std::uint64_t word) noexcept {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFFu);
    return swapped;
}

// The bytes of `word` in the opposite order.
constexpr std::uint64_t ByteSwap64(std::uint64_t word) noexcept {
#if VELTRAL_USE_BUILTINS
    return __builtin_bswap64(word);
#else
    return PortableByteSwap64(word);
#endif
}

}  // namespace veltral
