// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/exact_digits.h"

#include <bit>

#include "words/big_uint.h"
#include "words/float_chars.h"

namespace veltral {
namespace {

constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr int kLeastExponent = -1074;  // of the subnormals' unit

// magnitude = mantissa * 2^exponent exactly.
struct Binary {
    std::uint64_t mantissa;
    int exponent;
};

Binary Decompose(double magnitude) noexcept {
    const auto bits = BitCast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & (kHiddenBit - 1);
    if (biased == 0) return {fraction, kLeastExponent};
    return {fraction | kHiddenBit, biased - 1075};
}

// floor(log10(2^p)) or one less, for |p| below 1100: 78913 / 2^18 lies just
// below log10(2).
int DecimalExponentEstimate(const Binary& b) noexcept {
    const int p = 63 - std::countl_zero(b.mantissa) + b.exponent;  // floor(log2)
    return (p * 78913) >> 18;
}

// r / s = magnitude / 10^position exactly.
void Scale(const Binary& b, int position, BigUInt& r, BigUInt& s) noexcept {
    r = BigUInt(b.mantissa);
    s = BigUInt(1);
    if (b.exponent >= 0) {
        r.shiftLeft(b.exponent);
    } else {
        s.shiftLeft(-b.exponent);
    }
    if (position >= 0) {
        s.multiplyByPowerOfTen(position);
    } else {
        r.multiplyByPowerOfTen(-position);
    }
}

// floor(log10(magnitude)), with r / s = magnitude / 10^result in [1, 10).
int ScaleToFirstDigit(const Binary& b, BigUInt& r, BigUInt& s) noexcept {
    int exponent10 = DecimalExponentEstimate(b);
    Scale(b, exponent10, r, s);
    while (Compare(r, s) < 0) {
        r.multiply(10);
        --exponent10;
    }
    for (BigUInt tenS = s;;) {
        tenS.multiply(10);
        if (Compare(r, tenS) < 0) break;
        s = tenS;
        ++exponent10;
    }
    return exponent10;
}

// floor(r / s) for r < 16 s, r left as the rest; the divisor's multiples
// by 2, 4 and 8 made once for all digits.
class DigitDivisor {
  public:
    explicit DigitDivisor(const BigUInt& s) noexcept : multiples_{s, s, s, s} {
        for (int i = 1; i < 4; ++i) multiples_[i].shiftLeft(i);
    }

    int divide(BigUInt& r) const noexcept {
        int digit = 0;
        for (int i = 3; i >= 0; --i) {
            if (Compare(r, multiples_[i]) >= 0) {
                r.subtract(multiples_[i]);
                digit += 1 << i;
            }
        }
        return digit;
    }

  private:
    BigUInt multiples_[4];  // s, 2s, 4s, 8s
};

// Adds one to the last of `count` digits, carrying; returns true when they
// were all nines (they are then "1000...").
bool IncrementDigits(char* digits, int count) noexcept {
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    return true;
}

}  // namespace

int DecimalExponent(double magnitude) noexcept {
    BigUInt r, s;
    return ScaleToFirstDigit(Decompose(magnitude), r, s);
}

// The free-format digit generation of Steele and White in the form of
// Burger and Dybvig: r / s is the value and m- / s, m+ / s the distances to
// the midpoints with its neighbours, all scaled by 10^-k; each step takes
// the next digit until the rest lies within those distances.
void ShortestDigits(double magnitude, ExactDigits& out) noexcept {
    const Binary b = Decompose(magnitude);
    // A midpoint reads back as the even mantissa, so an even one owns its bounds.
    const bool even = b.mantissa % 2 == 0;
    // At a power of two above the least exponent the neighbour below is
    // half as far as the one above.
    const bool unequalGaps = b.mantissa == kHiddenBit && b.exponent > kLeastExponent;
    BigUInt r(b.mantissa), s(1), mPlus(1), mMinus(1);
    if (b.exponent >= 0) {
        mPlus.shiftLeft(b.exponent);
        mMinus = mPlus;
        r.shiftLeft(b.exponent);
    } else {
        s.shiftLeft(-b.exponent);
    }
    // Doubled (quadrupled at unequal gaps) so that the half distances are whole.
    r.shiftLeft(unequalGaps ? 2 : 1);
    s.shiftLeft(unequalGaps ? 2 : 1);
    if (unequalGaps) mPlus.shiftLeft(1);

    int k = DecimalExponentEstimate(b) + 1;
    if (k >= 0) {
        s.multiplyByPowerOfTen(k);
    } else {
        r.multiplyByPowerOfTen(-k);
        mPlus.multiplyByPowerOfTen(-k);
        mMinus.multiplyByPowerOfTen(-k);
    }
    // k is the least exponent with the upper bound below 10^k (at most 10^k
    // when the bound is owned).
    const auto reachesOne = [even](int comparison) {
        return even ? comparison >= 0 : comparison > 0;
    };
    while (reachesOne(CompareSum(r, mPlus, s))) {
        s.multiply(10);
        ++k;
    }
    for (;;) {
        BigUInt tenR = r, tenPlus = mPlus;
        tenR.multiply(10);
        tenPlus.multiply(10);
        if (reachesOne(CompareSum(tenR, tenPlus, s))) break;
        r = tenR;
        mPlus = tenPlus;
        mMinus.multiply(10);
        --k;
    }

    const DigitDivisor divisor(s);
    int count = 0;
    for (;;) {
        r.multiply(10);
        mPlus.multiply(10);
        mMinus.multiply(10);
        const int digit = divisor.divide(r);
        const int low = Compare(r, mMinus);
        const bool lowEnds = even ? low <= 0 : low < 0;
        const bool highEnds = reachesOne(CompareSum(r, mPlus, s));
        if (!lowEnds && !highEnds) {
            out.digits[count++] = static_cast<char>('0' + digit);
            continue;
        }
        bool up = highEnds;
        if (lowEnds && highEnds) {  // both ends read back: the nearer, ties to even
            BigUInt twice = r;
            twice.shiftLeft(1);
            const int half = Compare(twice, s);
            up = half > 0 || (half == 0 && digit % 2 == 1);
        }
        out.digits[count++] = static_cast<char>('0' + digit);
        if (up && IncrementDigits(out.digits, count)) ++k;
        break;
    }
    while (count > 1 && out.digits[count - 1] == '0') --count;
    out.count = count;
    out.length = count;
    out.exponent10 = k - 1;
}

void RoundedDigits(double magnitude, int lastPosition, ExactDigits& out) noexcept {
    const Binary b = Decompose(magnitude);
    BigUInt r, s;
    const int exponent10 = ScaleToFirstDigit(b, r, s);
    out.count = 0;
    out.length = 0;
    out.exponent10 = lastPosition;
    if (exponent10 < lastPosition) {
        // Below one unit: it rounds to one unit from above one half (an
        // exact half goes to the even zero), to zero otherwise.
        if (exponent10 < lastPosition - 1) return;
        BigUInt fiveS = s;
        fiveS.multiply(5);
        if (Compare(r, fiveS) > 0) {
            out.digits[0] = '1';
            out.count = 1;
            out.length = 1;
        }
        return;
    }
    const int length = exponent10 - lastPosition + 1;
    out.length = length;
    out.exponent10 = exponent10;
    const DigitDivisor divisor(s);
    int count = 0;
    for (;;) {
        out.digits[count++] = static_cast<char>('0' + divisor.divide(r));
        // The expansion ends within the capacity (see ExactDigits).
        if (r.isZero() || count == length || count == ExactDigits::kCapacity) break;
        r.multiply(10);
    }
    out.count = count;
    if (r.isZero() || count < length) return;
    BigUInt twice = r;
    twice.shiftLeft(1);
    const int half = Compare(twice, s);
    const bool odd = (out.digits[count - 1] - '0') % 2 == 1;
    if (half > 0 || (half == 0 && odd)) {
        if (IncrementDigits(out.digits, count)) {
            out.count = 1;
            out.length = length + 1;
            out.exponent10 = exponent10 + 1;
        }
    }
}

}  // namespace veltral
