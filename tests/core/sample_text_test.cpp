// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The byte rules of a sample file's text, each byte value tried.
#include "files/sample_text.h"

#include <gtest/gtest.h>

#include <string>

namespace veltral {
namespace {

TEST(SampleText, WhitespaceIsSpaceAndTabToCarriageReturnInBothForms) {
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const bool space =
            c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(IsSampleSpaceByte(static_cast<unsigned char>(c)), space);
        EXPECT_EQ(IsSampleSpace(static_cast<char>(c)), space);
        EXPECT_EQ(EndsSampleToken(static_cast<char>(c)), space || c == 0x1A);
    }
}

TEST(SampleText, TheEndOfTextIsTheFirstByteOneA) {
    const std::string text = "0.5\n\x1A 1\x1A";
    EXPECT_EQ(FindEndOfText(text.data(), text.size()), text.data() + 4);
    EXPECT_EQ(FindEndOfText(text.data(), 4), nullptr);
}

// The mark is read on for while the bytes so far could be its start, one
// byte a read, and skipped only whole at the start.
TEST(SampleText, AByteOrderMarkIsReadWholeBeforeItIsSkipped) {
    const struct {
        std::string text;
        std::size_t mark;    // its length, 0 or 3
        std::size_t filled;  // the bytes read when it is decided
    } cases[] = {
        {"\xEF\xBB\xBF"
         "0.5",
         3, 3},
        {"\xEF\xBB\xBF", 3, 3},
        {"\xEF\xBB", 0, 2},  // the text ends first
        {"\xEF\xBB"
         "0.5",
         0, 3},
        {"0.5", 0, 1},
        {"\xEF"
         "0.5",
         0, 2},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        std::string buffer(8, '\0');
        std::size_t filled = 0;
        std::size_t next = 0;
        const std::size_t mark = ReadPastByteOrderMark(buffer.data(), filled, [&]() -> std::size_t {
            if (next == c.text.size()) return 0;
            buffer[filled] = c.text[next++];
            return 1;
        });
        EXPECT_EQ(mark, c.mark);
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(ByteOrderMarkLength(c.text), c.mark);
    }
}

}  // namespace
}  // namespace veltral
