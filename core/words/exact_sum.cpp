// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/exact_sum.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "words/wide_uint.h"

namespace veltral {
namespace {

constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;

}  // namespace

BinaryNumber BinaryNumber::OfDouble(double value) noexcept {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & kFractionMask;
    if (biased == 0x7FF) return {};                                        // not finite
    if (biased == 0) return {negative && fraction != 0, fraction, -1074};  // subnormal or zero
    return {negative, fraction | (std::uint64_t{1} << 52), biased - 1075};
}

void ExactSum::AddAt(Limbs& limbs, std::uint64_t high, std::uint64_t low, int position) noexcept {
    const int bit = position + kBias;
    auto index = static_cast<std::size_t>(bit / 64);
    const int shift = bit % 64;
    // The 128 bits shifted into three limbs.
    std::uint64_t words[3] = {low, high, 0};
    if (shift != 0) {
        words[2] = high >> (64 - shift);
        words[1] = (high << shift) | (low >> (64 - shift));
        words[0] = low << shift;
    }
    std::uint64_t carry = 0;
    for (int i = 0; i < 3 && index < kLimbs; ++i, ++index) {
        const std::uint64_t before = limbs[index];
        const std::uint64_t sum = before + words[i];
        const std::uint64_t total = sum + carry;
        carry = static_cast<std::uint64_t>(sum < before) + static_cast<std::uint64_t>(total < sum);
        limbs[index] = total;
    }
    for (; carry != 0 && index < kLimbs; ++index) carry = ++limbs[index] == 0 ? 1 : 0;
}

void ExactSum::add(const BinaryNumber& term) noexcept {
    if (term.mantissa == 0) return;
    AddAt(term.negative ? negative_ : positive_, 0, term.mantissa, term.exponent);
}

void ExactSum::addProduct(const BinaryNumber& a, const BinaryNumber& b) noexcept {
    if (a.mantissa == 0 || b.mantissa == 0) return;
    const UInt128 product = UInt128(a.mantissa) * UInt128(b.mantissa);
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    AddAt(a.negative != b.negative ? negative_ : positive_, high, low, a.exponent + b.exponent);
}

void ExactSum::add(const ExactSum& other) noexcept {
    for (int part = 0; part < 2; ++part) {
        Limbs& into = part == 0 ? positive_ : negative_;
        const Limbs& from = part == 0 ? other.positive_ : other.negative_;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < kLimbs; ++i) {
            const std::uint64_t sum = into[i] + from[i];
            const std::uint64_t total = sum + carry;
            carry =
                static_cast<std::uint64_t>(sum < into[i]) + static_cast<std::uint64_t>(total < sum);
            into[i] = total;
        }
    }
}

ExactSum::Split ExactSum::split() const noexcept {
    // The difference of the two parts, and its sign.
    Limbs difference{};
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
        const std::uint64_t d = positive_[i] - negative_[i];
        difference[i] = d - borrow;
        borrow = static_cast<std::uint64_t>(positive_[i] < negative_[i]) +
                 static_cast<std::uint64_t>(d < borrow);
    }
    const bool negative = borrow != 0;
    if (negative) {  // the two's complement
        std::uint64_t carry = 1;
        for (std::uint64_t& limb : difference) {
            limb = ~limb + carry;
            carry = carry != 0 && limb == 0 ? 1 : 0;
        }
    }
    std::size_t top = kLimbs;
    while (top > 0 && difference[top - 1] == 0) --top;
    if (top == 0) return {};
    // The 64 leading bits, and one more set when any bit below them is:
    // converting those to a double rounds as the whole would round.
    const std::size_t high = top - 1;
    const int lead = 63 - std::countl_zero(difference[high]);  // its highest bit
    std::uint64_t bits = difference[high];
    bool rest = false;
    std::size_t below = high;  // the limbs below it count whole for `rest`
    if (lead < 63 && high > 0) {
        bits = (bits << (63 - lead)) | (difference[high - 1] >> (lead + 1));
        rest = (difference[high - 1] << (63 - lead)) != 0;
        below = high - 1;
    } else if (lead < 63) {
        bits <<= 63 - lead;
    }
    for (std::size_t i = 0; i < below && !rest; ++i) rest = difference[i] != 0;
    if (rest) bits |= 1;
    // The leading bit stands for 2^(64 * high + lead - kBias).
    Split result;
    result.exponent = static_cast<int>(64 * high) + lead - kBias + 1;
    result.mantissa = std::ldexp(static_cast<double>(bits), -64);  // [0.5, 1], rounded
    if (result.mantissa == 1.0) {
        result.mantissa = 0.5;
        ++result.exponent;
    }
    if (negative) result.mantissa = -result.mantissa;
    return result;
}

double ExactSum::value() const noexcept {
    const Split s = split();
    return std::ldexp(s.mantissa, s.exponent);
}

bool ExactSum::isZero() const noexcept { return split().mantissa == 0; }

}  // namespace veltral
