// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Samples kept in an unnamed temporary file come back in order and exactly.
#include "files/sample_spool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "files/file_error.h"
#include "temp_folder.h"

namespace veltral {
namespace {

TEST(SampleSpool, GivesBackEverySampleInOrderAndLeavesNoFile) {
    for (bool keepValues : {true, false}) {
        SCOPED_TRACE(keepValues ? "values and words" : "words only");
        testing::TempFolder folder;
        std::vector<double> values;
        {
            SampleSpool spool(folder.path(), keepValues);
            // More than one block, with values whose every bit matters.
            for (std::uint32_t i = 0; i < 300000; ++i) {
                const double value =
                    std::ldexp(static_cast<double>(i) * 0.1, -static_cast<int>(i % 7)) *
                    (i % 2 ? -1 : 1);
                values.push_back(keepValues ? value : 0.0);
                spool.append(value, i * 2654435761u);
            }
            EXPECT_EQ(spool.count(), values.size());
#ifndef _WIN32  // Windows shows a file deleted on close until it is closed
            EXPECT_EQ(folder.names(), std::vector<std::string>{});  // unnamed
#endif
            std::size_t i = 0;
            bool same = true;
            spool.forEach([&](double value, std::uint64_t word) {
                same = same && i < values.size() &&
                       std::signbit(value) == std::signbit(values[i]) && value == values[i] &&
                       word == static_cast<std::uint32_t>(i) * 2654435761u;
                ++i;
            });
            EXPECT_TRUE(same);
            EXPECT_EQ(i, values.size());
        }
        EXPECT_EQ(folder.names(), std::vector<std::string>{});
    }
}

TEST(SampleSpool, MissingFolderIsAnOpenError) {
    try {
        SampleSpool spool("/nonexistent-veltral-folder");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.action(), FileError::Action::Open);
    }
}

}  // namespace
}  // namespace veltral
