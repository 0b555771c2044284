// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace veltral::testing {

// Whether `actual` is `expected`, byte for byte. When not, the message says
// where they part and no more: both sizes, the line and column of the first
// byte that differs (counted from 1), and each side's text there, from at
// most 60 bytes before it on its line to its line's end, at most 200 bytes
// and escaped; never the whole texts, which may be many megabytes (a
// comparison that prints them, or a diff of them, is as large).
inline ::testing::AssertionResult SameText(std::string_view actual, std::string_view expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    const std::size_t common = std::min(actual.size(), expected.size());
    std::size_t at = 0;
    while (at < common && actual[at] == expected[at]) ++at;
    const std::size_t lineStart = at == 0 ? 0 : actual.rfind('\n', at - 1) + 1;
    const auto line = 1 + std::count(actual.begin(), actual.begin() + lineStart, '\n');
    const std::size_t shownFrom = std::max(lineStart, at < 60 ? 0 : at - 60);
    const auto shown = [shownFrom](std::string_view text) {
        const std::string_view rest = text.substr(shownFrom);
        const std::size_t end = rest.find('\n');
        const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
        return ::testing::PrintToString(
            std::string(rest.substr(0, std::min<std::size_t>(length, 200))));
    };
    return ::testing::AssertionFailure()
           << "the texts differ on line " << line << ", column " << at - lineStart + 1 << " (sizes "
           << actual.size() << " and " << expected.size() << "); from column "
           << shownFrom - lineStart + 1 << ":\n  actual:   " << shown(actual)
           << "\n  expected: " << shown(expected);
}

}  // namespace veltral::testing
