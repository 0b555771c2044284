// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include "words/decimal_separator.h"

namespace veltral::testing {

// Sets the process-wide decimal separator for one test and puts the previous
// one back afterwards.
class SeparatorGuard {
  public:
    explicit SeparatorGuard(char separator) : previous_(DecimalSeparator()) {
        SetDecimalSeparator(separator);
    }
    ~SeparatorGuard() { SetDecimalSeparator(previous_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

  private:
    char previous_;
};

}  // namespace veltral::testing
