// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace veltral {

// 5^k for k = 0..27, the largest power of five below 2^64, for the exact
// decimal digits of binary fractions.
struct PowersOfFive {
    std::uint64_t value[28] = {};
    constexpr PowersOfFive() {
        value[0] = 1;
        for (int k = 1; k < 28; ++k) value[k] = value[k - 1] * 5;
    }
};
inline constexpr PowersOfFive kPowersOfFive;

}  // namespace veltral
