// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// A small file read whole up to its limit, and refused past it: at the
// limit itself, one byte over, and a file that grows while it is read.
#include "files/small_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "temp_folder.h"

namespace veltral {
namespace {

constexpr std::size_t kLimit = 100000;

TEST(SmallFile, HoldsUpToItsLimitWhateverTheSizeSaid) {
    const struct {
        const char* name;
        std::uint64_t size;   // as the file's status says
        std::size_t content;  // the bytes its reads give
        SmallFile::Status status;
        std::size_t reads;  // the most bytes read
    } cases[] = {
        {"under the limit", kLimit - 1, kLimit - 1, SmallFile::Status::Read, kLimit - 1},
        {"at the limit", kLimit, kLimit, SmallFile::Status::Read, kLimit},
        {"a byte over, not read", kLimit + 1, kLimit + 1, SmallFile::Status::TooLarge, 0},
        {"empty", 0, 0, SmallFile::Status::Read, 0},
        // Sizes the system does not know (0) or that change meanwhile.
        {"at the limit, size unknown", 0, kLimit, SmallFile::Status::Read, kLimit},
        {"grown past the limit", kLimit, 3 * kLimit, SmallFile::Status::TooLarge, kLimit + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes(c.content, 'x');
        std::size_t at = 0;
        const SmallFile file = ReadWhole(c.size, kLimit, [&](char* buffer, std::size_t room) {
            const std::size_t n = std::min(room, bytes.size() - at);
            std::memcpy(buffer, bytes.data() + at, n);
            at += n;
            return n;
        });
        EXPECT_EQ(file.status, c.status);
        EXPECT_EQ(file.content, c.status == SmallFile::Status::Read ? bytes : "");
        EXPECT_EQ(at, c.reads);
    }
}

TEST(SmallFile, AFileOfExactlyTheLimitIsRead) {
    testing::TempFolder folder;
    const std::string exact(kLimit, ';');
    const SmallFile read = ReadSmallFile(folder.write("exact.ini", exact), kLimit);
    EXPECT_EQ(read.status, SmallFile::Status::Read);
    EXPECT_EQ(read.content, exact);
    const SmallFile over = ReadSmallFile(folder.write("over.ini", exact + ";"), kLimit);
    EXPECT_EQ(over.status, SmallFile::Status::TooLarge);
    EXPECT_EQ(over.content, "");
}

}  // namespace
}  // namespace veltral
