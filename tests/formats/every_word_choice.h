// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include "words/word_format.h"

// Every code, rounding mode and overflow rule, for the tests that sweep
// them all.
namespace veltral::testing {

inline constexpr RoundingMode kModes[] = {
    RoundingMode::Round,    RoundingMode::Trunc,    RoundingMode::Convergent,
    RoundingMode::Nearest,  RoundingMode::Floor,    RoundingMode::Ceil,
    RoundingMode::HalfZero, RoundingMode::HalfDown, RoundingMode::HalfOdd};
inline constexpr WordCode kCodes[] = {WordCode::SignMagnitude, WordCode::TwosComplement,
                                      WordCode::OffsetBinary, WordCode::Unsigned};
inline constexpr OverflowMode kOverflows[] = {OverflowMode::Saturate, OverflowMode::Wrap,
                                              OverflowMode::Error};

}  // namespace veltral::testing
