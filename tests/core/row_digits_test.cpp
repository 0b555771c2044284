// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/row_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace veltral {
namespace {

std::string Text(const RowDigits& row) {
    char text[24];
    return std::string(text, row.put(text));
}

// Counting on from each start, over the places where a digit is added,
// where nines carry and where the text leaves its one word.
TEST(RowDigits, CountsAsDecimalText) {
    const struct {
        std::uint64_t start;
        int steps;
    } kRuns[] = {
        {0, 2000000},           {99999, 3},     {1099990, 20},      {9999990, 20},
        {99999990, 20},         {100000000, 3}, {123456789012, 30}, {18446744073709551600u, 15},
        {19999999999999999, 3}, {89999999, 20},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.start);
        RowDigits row(run.start);
        int failures = 0;
        for (std::uint64_t n = run.start, i = 0; i < static_cast<std::uint64_t>(run.steps);
             ++i, ++n) {
            if ((Text(row) != std::to_string(n) || row.row() != n) && ++failures <= 3) {
                ADD_FAILURE() << n << " gave " << Text(row);
            }
            row.next();
        }
        EXPECT_EQ(failures, 0);
    }
}

}  // namespace
}  // namespace veltral
