// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert --decode and --frac auto end to end, through the built
// program: its arguments, standard streams, files and exit code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "convert_tool.h"
#include "formats/result_files.h"
#include "window_table.h"
#include "words/conversion_table.h"

namespace veltral::testing {
namespace {

TEST(ConvertDecode, TypedWords) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"--decode", "--value", "0x199A"}, "0.20001220703125\n"},
        {{"--decode", "--value", "0b0001100110011010", "--value", "0xFFFF", "--value", "0x0001"},
         "0.20001220703125\n-0.999969482421875\n0.000030517578125\n"},
        {{"--decode", "--bits", "8", "--code", "tc", "--value", "0x80"}, "-1\n"},
        {{"--decode", "--bits", "64", "--code", "us", "--frac", "0", "--value",
          "0xFFFFFFFFFFFFFFFF"},
         "18446744073709551615\n"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = Convert(c.arguments, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
    const ProgramResult bad =
        Convert({"--decode", "--value", "0x4000", "--value", "0x1G", "--value", "0x1"}, folder);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "0.5\n");
    EXPECT_EQ(bad.err, "veltral-convert: '0x1G' is not a 16-bit word\n");
    EXPECT_EQ(Convert({"--decode", "--value", "4000"}, folder).err,
              "veltral-convert: '4000' is not a 16-bit word\n");
    EXPECT_EQ(Convert({"--decode", "--value", "0x" + std::string(100, '1')}, folder).err,
              "veltral-convert: '0x" + std::string(62, '1') + "...' is not a 16-bit word\n");
    EXPECT_EQ(Convert({"--decode", "--value", "0x1\x1B[2J"}, folder).err,
              "veltral-convert: '0x1\\x1B[2J' is not a 16-bit word\n");
}

TEST(ConvertDecode, ErrorsNameFileLineAndToken) {
    TempFolder folder;
    folder.write("w.hex", "0x4000\r\n0x1G\r\n");
    const ProgramResult result = Convert({"--decode", "-i", "hex", "w.hex"}, folder);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "veltral-convert: w.hex:2: '0x1G' is not a 16-bit word\n");
    folder.write("w.ihex", ":040000003412CDAB3E\n:040004003412CDAB3F\n:00000001FF\n");
    const ProgramResult checksum =
        Convert({"--decode", "-i", "ihex", "-o", "out", "w.ihex"}, folder);
    EXPECT_EQ(checksum.exitCode, 1);
    EXPECT_EQ(checksum.err,
              "veltral-convert: w.ihex:2: ':040004003412CDAB3F' has a bad checksum\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"w.hex", "w.ihex"}));  // no "out"
    const ProgramResult wide = Convert({"--decode", "-i", "memh", "--bits", "12"}, folder, "FFF\n1000\n");
    EXPECT_EQ(wide.err, "veltral-convert: -:2: '1000' is not a 12-bit word\n");
}

// The window's own HEX and BIN files (written as its save buttons write
// them) decode to the values of its code words: magnitude / 32768 with the
// sign, here printed by the C library.
TEST(ConvertDecode, WindowFilesDecodeToTheirValues) {
    TempFolder folder;
    std::vector<double> samples;
    for (int i = -400; i <= 400; ++i) samples.push_back(std::sin(0.01 * i) * 1.01);
    samples.insert(samples.end(), {0.0, -0.0, 1e300, -0.00001, 0.2});
    const ConversionTable table = WindowTable(samples, LimitMode::Round);
    WriteResultFile(folder.file("w-hex.dat"), ResultKind::Hex, table);
    WriteResultFile(folder.file("w-bin.dat"), ResultKind::Bin, table);
    std::string expected;
    for (const int code : table.codes) {
        const int magnitude = code & 0x7FFF;
        char text[40];
        std::snprintf(text, sizeof text, "%.15f", magnitude / 32768.0);
        std::string value = text;
        while (value.back() == '0') value.pop_back();
        if (value.back() == '.') value.pop_back();
        expected += ((code & 0x8000) != 0 && magnitude != 0 ? "-" : "") + value + "\n";
    }
    for (const char* format : {"hex", "bin"}) {
        const ProgramResult result = Convert(
            {"--decode", "-i", format, std::string("w-") + format + ".dat"}, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.out == expected) << format;
    }
    // Decoded into the grid, words that are exact values give encoding's grid lines.
    folder.write("exact.dat", "0.5\n-0.25\n0.000030517578125\n");
    const ProgramResult encoded = Convert({"-f", "memh", "-o", "exact.mem", "exact.dat"}, folder);
    ASSERT_EQ(encoded.exitCode, 0);
    EXPECT_EQ(Convert({"--decode", "-i", "memh", "-f", "grid", "exact.mem"}, folder).out,
              Convert({"exact.dat"}, folder).out);
}

TEST(ConvertDecode, FractionBitsFromTheSamples) {
    TempFolder folder;
    const std::string samples = "0.5\n-2.5\n1\n0.25\n";
    folder.write("s.dat", samples);
    const ProgramResult chosen = Convert({"--frac", "auto", "-f", "memh", "s.dat"}, folder);
    EXPECT_EQ(chosen.exitCode, 0);
    EXPECT_EQ(chosen.err,
              "veltral-convert: --frac auto: 13 fraction bits; largest magnitude 2.5 at s.dat:2\n");
    EXPECT_EQ(chosen.out, Convert({"--frac", "13", "-f", "memh", "s.dat"}, folder).out);
    const ProgramResult piped = Convert({"--frac", "auto", "-f", "c", "--code", "tc"}, folder, samples);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err,
              "veltral-convert: --frac auto: 13 fraction bits; largest magnitude 2.5 at -:2\n");
    EXPECT_NE(piped.out.find("two's complement words, 13 fraction bits"), std::string::npos);
    EXPECT_EQ(Convert({"--frac", "auto", "--code", "us", "--bits", "8", "-f", "memh"}, folder,
                      "0 0\n0\n")
                  .err,
              "veltral-convert: --frac auto: 8 fraction bits; largest magnitude 0 at -:1\n");
    EXPECT_EQ(Convert({"--frac", "auto", "-f", "memh"}, folder, "").err,
              "veltral-convert: --frac auto: 15 fraction bits; no samples\n");
    // Small samples get more fraction bits than the word has, large ones
    // fewer than none.
    const ProgramResult small =
        Convert({"--frac", "auto", "--code", "tc", "-f", "memh"}, folder, "0.2\n-0.1\n");
    EXPECT_EQ(small.err,
              "veltral-convert: --frac auto: 17 fraction bits; largest magnitude 0.2 at -:1\n");
    EXPECT_EQ(small.out, "6666\nCCCD\n");
    const ProgramResult large = Convert(
        {"--frac", "auto", "--bits", "4", "--overflow", "error", "-f", "memh"}, folder, "1\n100\n");
    EXPECT_EQ(large.exitCode, 0);
    EXPECT_EQ(large.err,
              "veltral-convert: --frac auto: -4 fraction bits; largest magnitude 100 at -:2\n");
    EXPECT_EQ(large.out, "0\n6\n");
    const ProgramResult tooBig =
        Convert({"--frac", "auto", "--bits", "4", "--overflow", "error", "-f", "memh"}, folder,
                "1\n1e30\n");
    EXPECT_EQ(tooBig.exitCode, 1);
    EXPECT_EQ(tooBig.err,
              "veltral-convert: --frac auto: -64 fraction bits; largest magnitude 1e+30 at -:2 "
              "does not fit\n"
              "veltral-convert: -:2: '1e30' does not fit in 4-bit sign-magnitude words with -64 "
              "fraction bits (-129127208515966861312 to 129127208515966861312)\n");
    EXPECT_EQ(tooBig.out, "");
    const ProgramResult bad = Convert({"--frac", "auto"}, folder, "0.5\nx\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "veltral-convert: -:2: 'x' is not a valid floating point value\n");
}

}  // namespace
}  // namespace veltral::testing
