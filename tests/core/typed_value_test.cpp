// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The typed-value rule that the Value window and --value share.
#include "words/typed_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "separator_guard.h"
#include "words/number_text.h"

namespace veltral {
namespace {

TEST(TypedValue, NoValueYetAValueOrAnError) {
    struct Row {
        const char* text;
        std::optional<double> limited;  // with limitToUnit
        std::optional<double> free;     // without
    };
    const Row rows[] = {
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"0.5", 0.5, 0.5},
        {" -0.25 ", -0.25, -0.25},
        {"1", 1.0, 1.0},
        {"1.0000001", 1.0, 1.0000001},
        {"-7", -1.0, -7.0},
        {"1e308", 1.0, 1e308},
        {"-1e-400", -0.0, -0.0},
        {".", 0.0, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<double> limited = TypedValue(row.text, true);
        const std::optional<double> free = TypedValue(row.text, false);
        ASSERT_EQ(limited.has_value(), row.limited.has_value());
        ASSERT_EQ(free.has_value(), row.free.has_value());
        if (!limited) continue;
        EXPECT_EQ(*limited, *row.limited);
        EXPECT_EQ(std::signbit(*limited), std::signbit(*row.limited));
        EXPECT_EQ(*free, *row.free);
    }
    for (const char* bad : {"1e400", "-1e400", "abc", "--", "0,5", " ", "+"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TypedValue(bad, true), ConvertError);
        EXPECT_THROW(TypedValue(bad, false), ConvertError);
    }
}

TEST(TypedValue, ReadsTheProcessWideSeparator) {
    const testing::SeparatorGuard guard(',');
    EXPECT_EQ(TypedValue("0,5", true), 0.5);
    EXPECT_THROW(TypedValue("0.5", true), ConvertError);
}

TEST(LimitedToUnit, EndsInfinitiesAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(LimitedToUnit(inf), 1.0);
    EXPECT_EQ(LimitedToUnit(-inf), -1.0);
    EXPECT_EQ(LimitedToUnit(std::numeric_limits<double>::quiet_NaN()), -1.0);
    EXPECT_EQ(LimitedToUnit(std::nextafter(1.0, 2.0)), 1.0);
    EXPECT_EQ(LimitedToUnit(std::nextafter(-1.0, -2.0)), -1.0);
    EXPECT_EQ(LimitedToUnit(0.999), 0.999);
    EXPECT_TRUE(std::signbit(LimitedToUnit(-0.0)));
}

}  // namespace
}  // namespace veltral
