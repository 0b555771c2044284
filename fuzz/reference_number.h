// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

#include "words/number_text.h"

namespace veltral::fuzz {

// What a text reads as, worked out independently of the code under test.
struct ReferenceNumber {
    enum class Kind { Invalid, Finite, Overflow };
    Kind kind = Kind::Invalid;
    double value = 0.0;  // for Finite: the correctly rounded value (±0 on underflow)
    // For Invalid: the index of the first character that no number can have
    // at that point, or npos when the text only ends too early ("+", "").
    std::size_t impossibleAt = std::string_view::npos;
};

// Reads `text` by the sample file's token syntax with `separator` as the
// decimal point, using a state machine over the characters and
// std::from_chars on a rewritten text "[-]DIGITSeEXPONENT" that keeps every
// digit.
ReferenceNumber ReadReferenceNumber(std::string_view text, char separator);

// What is wrong with ParseNumber's answer (its status, and the value it
// gave when Ok) for a text that reads as `expected`; nullptr when nothing.
const char* WrongAnswer(const ReferenceNumber& expected, ParseStatus status, double value);

}  // namespace veltral::fuzz
