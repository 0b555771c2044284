// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert --value: one typed value as the Value window converts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_tool.h"

namespace veltral::testing {
namespace {

TEST(ConvertValue, PrintsHexAndBinaryPerValue) {
    TempFolder folder;
    struct Row {
        const char* text;
        const char* round;  // the line printed, without its line feed
        const char* trunc;
    };
    const Row rows[] = {
        {"0.5", "0x4000 0100000000000000", "0x4000 0100000000000000"},
        {"-0.5", "0xC000 1100000000000000", "0xC000 1100000000000000"},
        {"0.1", "0x0CCD 0000110011001101", "0x0CCC 0000110011001100"},
        {"-0.2", "0x999A 1001100110011010", "0x9999 1001100110011001"},
        {"", "", ""},
        {"-", "", ""},
        {" 0.5 ", "0x4000 0100000000000000", "0x4000 0100000000000000"},
        {".", "0x0000 0000000000000000", "0x0000 0000000000000000"},
        {"-.", "0x0000 0000000000000000", "0x0000 0000000000000000"},
        {"-0", "0x0000 0000000000000000", "0x0000 0000000000000000"},
        {"-0.00003", "0x8001 1000000000000001", "0x0000 0000000000000000"},
        {"1e", "0x7FFF 0111111111111111", "0x7FFF 0111111111111111"},
        {"1e1", "0x7FFF 0111111111111111", "0x7FFF 0111111111111111"},
        {"2", "0x7FFF 0111111111111111", "0x7FFF 0111111111111111"},
        {"-3", "0xFFFF 1111111111111111", "0xFFFF 1111111111111111"},
        {"-1", "0xFFFF 1111111111111111", "0xFFFF 1111111111111111"},
        {"1e-400", "0x0000 0000000000000000", "0x0000 0000000000000000"},
        {"0.9999847412109375", "0x7FFF 0111111111111111", "0x7FFF 0111111111111111"},
    };
    std::vector<std::string> arguments{"--value"};
    std::string round;
    std::string trunc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const ProgramResult one = Convert({"--value", row.text}, folder);
        EXPECT_EQ(one.exitCode, 0);
        EXPECT_EQ(one.out, std::string(row.round) + "\n");
        EXPECT_EQ(one.err, "");
        const ProgramResult truncated = Convert({"-m", "trunc", "--value", row.text}, folder);
        EXPECT_EQ(truncated.out, std::string(row.trunc) + "\n");
        round += std::string(row.round) + "\n";
        trunc += std::string(row.trunc) + "\n";
    }
    // Several values in one run, in order.
    std::vector<std::string> all;
    for (const Row& row : rows) {
        all.push_back("--value");
        all.push_back(row.text);
    }
    EXPECT_EQ(Convert(all, folder).out, round);
    all.insert(all.begin(), {"-m", "trunc"});
    EXPECT_EQ(Convert(all, folder).out, trunc);
}

TEST(ConvertValue, TextThatDoesNotConvertEndsTheRun) {
    TempFolder folder;
    struct Row {
        std::string text;
        std::string shown;  // as the message quotes it
    };
    const Row rows[] = {
        {"1e400", "1e400"},
        {"0,5", "0,5"},
        {"0.5x", "0.5x"},
        {"+", "+"},
        {" ", " "},
        {"e5", "e5"},
        {"abc", "abc"},
        {"0x10", "0x10"},
        {"1e5000", "1e5000"},
        {"0.5\x1B[2J", "0.5\\x1B[2J"},
        {std::string(100, '9') + "z", std::string(64, '9') + "..."},
#ifndef _WIN32  // Windows arguments are UTF-16: a stray byte cannot be given
        {"\xB0", "\\xB0"},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const ProgramResult result =
            Convert({"--value", "0.5", "--value", row.text, "--value", "0.1"}, folder);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err,
                  "veltral-convert: '" + row.shown + "' is not a valid floating point value\n");
        EXPECT_EQ(result.out, "0x4000 0100000000000000\n");  // the values before it stay printed
    }
}

}  // namespace
}  // namespace veltral::testing
