// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/decimal_separator.h"

#include <atomic>

namespace veltral {
namespace {

std::atomic<char> g_separator{'.'};

}  // namespace

char DecimalSeparator() noexcept { return g_separator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) noexcept {
    g_separator.store(separator == 0 ? '.' : separator, std::memory_order_relaxed);
}

}  // namespace veltral
