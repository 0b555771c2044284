// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

namespace veltral {

// How a value lying between two code words is encoded.
enum class LimitMode {
    Round = 0,  // to the nearest unit, halves away from zero ("Округление")
    Trunc = 1,  // toward zero ("Усечение")
};

// The window's radio group holds the mode as an item index: 0 is rounding,
// any other index truncation.
constexpr LimitMode LimitModeFromIndex(int itemIndex) {
    return itemIndex == 0 ? LimitMode::Round : LimitMode::Trunc;
}

}  // namespace veltral
