// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

// Unsigned integers of any size, for working out exactly what the number
// reader's tables and roundings must give: slow and plain, nothing shared
// with the code under test.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace veltral::testing {

class BigUnsigned {
  public:
    explicit BigUnsigned(std::uint64_t value = 0) {
        for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    static BigUnsigned Power(std::uint32_t base, int exponent) {
        BigUnsigned result(1);
        for (int i = 0; i < exponent; ++i) result.multiply(base);
        return result;
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            carry += std::uint64_t{limb} * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void add(std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; carry != 0; ++i) {
            if (i == limbs_.size()) limbs_.push_back(0);
            carry += limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
    }

    // Divides by `divisor` (not 0) and returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            rest = (rest << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(rest / divisor);
            rest %= divisor;
        }
        trim();
        return static_cast<std::uint32_t>(rest);
    }

    void shiftLeft(int bits) {
        if (isZero()) return;
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
        if (bits % 32 == 0) return;
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - bits % 32);
            limb = (limb << (bits % 32)) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }

    void shiftRight(int bits) {
        const auto whole = static_cast<std::size_t>(bits / 32);
        limbs_.erase(limbs_.begin(),
                     limbs_.begin() + static_cast<std::ptrdiff_t>(std::min(whole, limbs_.size())));
        if (bits % 32 != 0) {
            for (std::size_t i = 0; i < limbs_.size(); ++i) {
                const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
                limbs_[i] = (limbs_[i] >> (bits % 32)) | (high << (32 - bits % 32));
            }
        }
        trim();
    }

    // this -= other, which must not be larger.
    void subtract(const BigUnsigned& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t d = std::int64_t{limbs_[i]} - borrow -
                             (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = d < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        trim();
    }

    // floor(2^bits / divisor), by long division a bit at a time.
    static BigUnsigned PowerOfTwoOver(int bits, const BigUnsigned& divisor) {
        BigUnsigned quotient;
        BigUnsigned rest;
        for (int i = bits; i >= 0; --i) {
            rest.shiftLeft(1);
            if (i == bits) rest.add(1);
            quotient.shiftLeft(1);
            if (Compare(rest, divisor) >= 0) {
                rest.subtract(divisor);
                quotient.add(1);
            }
        }
        return quotient;
    }

    static int Compare(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    bool isZero() const { return limbs_.empty(); }

    int bitLength() const {
        if (limbs_.empty()) return 0;
        int bits = 32 * static_cast<int>(limbs_.size() - 1);
        for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
        return bits;
    }

    // The 64 bits from bit `from` up.
    std::uint64_t word(int from) const {
        std::uint64_t result = 0;
        for (int bit = 63; bit >= 0; --bit) {
            const int at = from + bit;
            const auto limb = static_cast<std::size_t>(at / 32);
            result = (result << 1) | (limb < limbs_.size() ? (limbs_[limb] >> (at % 32)) & 1 : 0);
        }
        return result;
    }

    std::string decimal() const {
        if (isZero()) return "0";
        BigUnsigned rest = *this;
        std::string digits;
        while (!rest.isZero()) {
            const std::uint32_t chunk = rest.divide(1000000000u);
            std::string part = std::to_string(chunk);
            if (!rest.isZero()) part.insert(0, 9 - part.size(), '0');
            digits.insert(0, part);
        }
        return digits;
    }

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;  // least significant first
};

}  // namespace veltral::testing
