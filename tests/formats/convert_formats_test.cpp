// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert with any word and every memory file, end to end through the
// built program: its arguments, standard streams, files and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "convert_tool.h"
#include "known_report.h"

namespace veltral::testing {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The default invocation runs on the window's own encoder; with --stats the
// same word goes through the general quantizer. Both must give the same
// bytes for every half-unit and exact multiple of the unit in -1..1 and a
// little beyond.
TEST(ConvertFormats, DefaultWordIsTheSameOnBothPaths) {
    TempFolder folder;
    std::string samples;
    for (int halfUnits = -(1 << 16) - 8; halfUnits <= (1 << 16) + 8; ++halfUnits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g\n", std::ldexp(halfUnits, -16));
        samples += text;
    }
    samples += "1e300\n-1e300\n0.99999\n-0.9999999\n";
    folder.write("halves.dat", samples);
    for (const char* mode : {"round", "trunc"}) {
        for (const char* format : {"grid", "hex", "bin", "table"}) {
            SCOPED_TRACE(std::string(mode) + " " + format);
            const ProgramResult fast = Convert({"-m", mode, "-f", format, "halves.dat"}, folder);
            const ProgramResult general =
                Convert({"-m", mode, "-f", format, "--stats", "halves.dat"}, folder);
            ASSERT_EQ(fast.exitCode, 0) << fast.err;
            ASSERT_EQ(general.exitCode, 0) << general.err;
            EXPECT_TRUE(fast.out == general.out) << "the outputs differ";
            // In round 0.99999, -0.9999999 and the magnitudes from 1 - 2^-16
            // saturate, in trunc those from 1; and both ends of 1e300.
            const std::string saturated = std::string("veltral-convert: ") +
                                          (mode == std::string("round") ? "24" : "20") +
                                          " of 131093 samples saturated (the first on line 1)\n";
            EXPECT_EQ(fast.err, saturated);
            EXPECT_NE(general.err.find("  samples: 131093\n"), std::string::npos) << general.err;
            EXPECT_EQ(general.err.substr(general.err.size() -
                                         std::min(general.err.size(), saturated.size())),
                      saturated);
        }
    }
}

TEST(ConvertFormats, WordsOfEveryCodeAndOverflow) {
    TempFolder folder;
    folder.write("in.dat", "0.5\n-0.5\n1.5\n-1\n0\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string memh;
        std::string err;  // sign-magnitude holds no -1 in its fraction bits
    };
    const std::string sm = "veltral-convert: 2 of 5 samples saturated (the first on line 3)\n";
    const std::string one = "veltral-convert: 1 of 5 samples saturated (on line 3)\n";
    const Case cases[] = {
        {{"--bits", "8"}, "40\nC0\n7F\nFF\n00\n", sm},
        {{"--bits", "8", "--overflow", "wrap"},
         "40\nC0\n40\n00\n00\n",  // sm: modulo 128 units
         "veltral-convert: 2 of 5 samples wrapped (the first on line 3)\n"},
        {{"--bits", "8", "--code", "tc"}, "40\nC0\n7F\n80\n00\n", one},
        {{"--bits", "8", "--code", "tc", "--overflow", "wrap"},
         "40\nC0\nC0\n80\n00\n",
         "veltral-convert: 1 of 5 samples wrapped (on line 3)\n"},
        {{"--bits", "8", "--code", "ob"}, "C0\n40\nFF\n00\n80\n", one},
        {{"--bits", "8", "--frac", "5", "--code", "tc"}, "10\nF0\n30\nE0\n00\n", ""},
        {{"--bits", "32", "--code", "tc"},
         "40000000\nC0000000\n7FFFFFFF\n80000000\n00000000\n",
         one},
        {{"--bits", "3", "--frac", "0", "-m", "floor"}, "0\n5\n1\n5\n0\n", ""},
        {{"--bits", "3", "--frac", "0", "-m", "ceil"}, "1\n0\n2\n5\n0\n", ""},
        {{"--bits", "3", "--frac", "0", "-m", "convergent"}, "0\n0\n2\n5\n0\n", ""},
        {{"--bits", "3", "--frac", "0", "-m", "nearest"}, "1\n0\n2\n5\n0\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-f", "memh", "in.dat"});
        const ProgramResult result = Convert(arguments, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.memh);
        EXPECT_EQ(result.err, c.err);
    }
}

// Samples that saturate or wrap are told in one line after the output,
// which -q leaves out; the output and the exit status are the same.
TEST(ConvertFormats, SamplesThatOverflowAreTold) {
    TempFolder folder;
    folder.write("sine.dat", ReadBytes(std::string(VELTRAL_EXAMPLES_DIR) + "/sine.dat"));
    // The negative half of the sine, from line 18, lies below an unsigned word.
    const std::string saturated =
        "veltral-convert: 15 of 32 samples saturated (the first on line 18)\n";
    const std::vector<std::string> unsigned12 = {"--bits", "12", "--code", "us"};
    struct Case {
        std::vector<std::string> arguments;  // after the word's
        std::string note;                    // told before, and under -q too
        std::string overflows;
    };
    const Case cases[] = {
        {{"-f", "memh", "sine.dat"}, "", saturated},
        {{"-f", "c", "-o", "out.h", "sine.dat"}, "", saturated},
        {{"--all", "sine.dat"}, "", saturated},
        {{"--stats", "-f", "mif", "sine.dat"},
         "veltral-convert: quantization to 12-bit unsigned words, 12 fraction bits, mode round, "
         "overflow saturate\n  samples: 32\n  saturated: 15 (lines 18, 19, 20, 21, 22, ...)\n"
         "  max error: 4091.9040 LSB at line 25 ('-0.999000')\n  mean error: 1298.1875 LSB\n"
         "  RMS error: 2045.9521 LSB\n  SQNR: 3.01 dB\n",
         saturated},
        {{"--overflow", "wrap", "-f", "memh", "sine.dat"},
         "",
         "veltral-convert: 15 of 32 samples wrapped (the first on line 18)\n"},
        // Rounded, the negative samples reach 0 with F = -1; floored, none
        // ever does.
        {{"--frac", "auto", "-f", "memh", "sine.dat"},
         "veltral-convert: --frac auto: -1 fraction bits; largest magnitude 0.999 at sine.dat:9\n",
         ""},
        {{"--frac", "auto", "-m", "floor", "-f", "memh", "sine.dat"},
         "veltral-convert: --frac auto: -64 fraction bits; largest magnitude 0.999 at sine.dat:9 "
         "does not fit\n",
         saturated},
        {{"--frac", "11", "-f", "memh", "sine.dat"}, "", saturated},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = unsigned12;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(Joined(arguments));
        const ProgramResult told = Convert(arguments, folder);
        EXPECT_EQ(told.exitCode, 0);
        EXPECT_EQ(told.err, c.note + c.overflows);
        for (const char* quiet : {"-q", "--quiet"}) {
            std::vector<std::string> quietly = arguments;
            quietly.insert(quietly.begin(), quiet);
            const ProgramResult silent = Convert(quietly, folder);
            EXPECT_EQ(silent.exitCode, 0);
            EXPECT_EQ(silent.out, told.out);
            EXPECT_EQ(silent.err, c.note);
        }
    }
    // Words that all fit: nothing told.
    const ProgramResult fits = Convert({"--bits", "12", "--code", "tc", "sine.dat"}, folder);
    EXPECT_EQ(fits.exitCode, 0);
    EXPECT_EQ(fits.err, "");
}

TEST(ConvertFormats, ValuesInAnyWord) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"--value", "0.1"}, "0x0CCD 0000110011001101\n"},
        {{"--value", "2", "--value", "-1.5"}, "0x7FFF 0111111111111111\n0xFFFF 1111111111111111\n"},
        {{"--bits", "8", "--code", "tc", "--value", "-0.5"}, "0xC0 11000000\n"},
        {{"--bits", "16", "--frac", "8", "--value", "1.5"}, "0x0180 0000000110000000\n"},
        {{"--bits", "12", "-m", "floor", "--value", "-0.0001"}, "0x801 100000000001\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const ProgramResult result = Convert(c.arguments, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
    const ProgramResult tooBig =
        Convert({"--bits", "8", "--overflow", "error", "--value", "0.5", "--value", "3"}, folder);
    EXPECT_EQ(tooBig.exitCode, 1);
    EXPECT_EQ(tooBig.out, "0x40 01000000\n");
    EXPECT_EQ(tooBig.err,
              "veltral-convert: '3' does not fit in 8-bit sign-magnitude words with 7 fraction "
              "bits (-0.9921875 to 0.9921875)\n");
}

// A value that does not fit stops the run: exit 1, the line named, and no
// output at all, neither a file nor a first part on standard output.
TEST(ConvertFormats, OverflowErrorWritesNothing) {
    TempFolder folder;
    std::string samples;
    for (int i = 0; i < 200000; ++i) samples += "0.25\n";
    samples += "  -1.0\n";
    folder.write("late.dat", samples);
    const std::string message =
        "veltral-convert: late.dat:200001: '-1.0' does not fit in 16-bit sign-magnitude words "
        "with 15 fraction bits (-0.999969482421875 to 0.999969482421875)\n";
    for (const char* format : {"grid", "hex", "memh", "c", "mif", "ihex", "coe"}) {
        SCOPED_TRACE(format);
        const ProgramResult toStdout =
            Convert({"--overflow", "error", "-f", format, "late.dat"}, folder);
        EXPECT_EQ(toStdout.exitCode, 1);
        EXPECT_EQ(toStdout.out.size(), 0u);
        EXPECT_EQ(toStdout.err, message);

        const ProgramResult toNewFile =
            Convert({"--overflow", "error", "-f", format, "-o", "new.out", "late.dat"}, folder);
        EXPECT_EQ(toNewFile.exitCode, 1);
        EXPECT_EQ(toNewFile.err, message);
        folder.write("old.out", "earlier\n");
        const ProgramResult toOldFile =
            Convert({"--overflow", "error", "-f", format, "-o", "old.out", "late.dat"}, folder);
        EXPECT_EQ(toOldFile.exitCode, 1);
        EXPECT_EQ(ReadBytes(folder.file("old.out")), "earlier\n");
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"late.dat", "old.out"}));
    }
    // Saturated instead, the same value is fine.
    EXPECT_EQ(Convert({"-f", "hex", "-o", "new.out", "late.dat"}, folder).exitCode, 0);
}

// With --overflow error, standard output waits in a spool until every value
// is known to fit; what then comes out is what saturation would have given,
// values and row numbers included.
TEST(ConvertFormats, OverflowErrorOutputEqualsSaturateWhenNothingOverflows) {
    TempFolder folder;
    std::string samples;
    for (int i = 0; i < 70000; ++i) samples += std::to_string((i % 1999 - 999) / 1000.0) + "\n";
    folder.write("fits.dat", samples);
    for (const std::vector<std::string>& word :
         {std::vector<std::string>{}, std::vector<std::string>{"--bits", "12", "--code", "tc"}}) {
        for (const char* format : {"grid", "table"}) {
            SCOPED_TRACE(std::string(format) + (word.empty() ? "" : " 12-bit"));
            std::vector<std::string> saturate = word;
            saturate.insert(saturate.end(), {"-f", format, "fits.dat"});
            std::vector<std::string> error = word;
            error.insert(error.end(), {"--overflow", "error", "-f", format, "fits.dat"});
            const ProgramResult expected = Convert(saturate, folder);
            const ProgramResult spooled = Convert(error, folder);
            ASSERT_EQ(expected.exitCode, 0) << expected.err;
            EXPECT_EQ(spooled.exitCode, 0) << spooled.err;
            EXPECT_GT(expected.out.size(), 70000u * 20);
            EXPECT_TRUE(spooled.out == expected.out);
        }
    }
}

// Messages that quote a token show at most 64 characters of it.
TEST(ConvertFormats, TokensInMessagesAreShownShort) {
    TempFolder folder;
    const std::string huge = "2" + std::string(99, '0');
    folder.write("huge.dat", huge + "\n");
    const ProgramResult overflow = Convert({"--overflow", "error", "huge.dat"}, folder);
    EXPECT_EQ(overflow.exitCode, 1);
    EXPECT_EQ(overflow.err.rfind("veltral-convert: huge.dat:1: '2" + std::string(63, '0') +
                                     "...' does not fit in 16-bit",
                                 0),
              0u)
        << overflow.err;
    const std::string tiny = "0." + std::string(98, '0') + "1";
    folder.write("tiny.dat", tiny + "\n");
    const ProgramResult stats = Convert({"--stats", "-f", "hex", "tiny.dat"}, folder);
    EXPECT_EQ(stats.exitCode, 0);
    EXPECT_NE(stats.err.find("at line 1 ('0." + std::string(62, '0') + "...')\n"),
              std::string::npos)
        << stats.err;
}

// Files whose header holds the count read a pipe as well as a file.
TEST(ConvertFormats, CountedFormatsFromStandardInput) {
    TempFolder folder;
    const std::string samples = "0.5\n-0.25\n0.125\n";
    folder.write("taps.dat", samples);
    for (const std::vector<std::string>& format :
         {std::vector<std::string>{"-f", "c", "--name", "taps"},
          std::vector<std::string>{"-f", "mif"}}) {
        SCOPED_TRACE(format[1]);
        std::vector<std::string> named = format;
        named.push_back("taps.dat");
        const ProgramResult fromFile = Convert(named, folder);
        const ProgramResult fromPipe = Convert(format, folder, samples);
        EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
        EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.err;
        EXPECT_EQ(fromPipe.out, fromFile.out);
    }
    EXPECT_NE(Convert({"-f", "c"}, folder, samples).out.find("uint16_t samples[3] = {\n"),
              std::string::npos);
    EXPECT_NE(Convert({"-f", "c", "taps.dat"}, folder).out.find("uint16_t taps[3] = {\n"),
              std::string::npos);
    const ProgramResult mif = Convert({"-f", "mif", "-o", "taps.mif", "taps.dat"}, folder);
    EXPECT_EQ(mif.exitCode, 0);
    EXPECT_NE(ReadBytes(folder.file("taps.mif")).find("DEPTH = 3;\n"), std::string::npos);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"taps.dat", "taps.mif"}));
}

TEST(ConvertFormats, OptionsOfTheMemoryFiles) {
    TempFolder folder;
    folder.write("in.dat", "0.5\n-0.5\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"-f", "memh", "--eol", "crlf"}, "4000\r\nC000\r\n"},
        {{"-f", "memb", "--bits", "4", "--header"},
         "// 4-bit sign-magnitude words, 3 fraction bits, mode round, overflow saturate\n"
         "0100\n1100\n"},
        // The window's word, on its own encoder, keeps the header too.
        {{"-f", "memh", "--header"},
         "// 16-bit sign-magnitude words, 15 fraction bits, mode round, overflow saturate\n"
         "4000\nC000\n"},
        {{"-f", "memb", "-m", "trunc", "--header"},
         "// 16-bit sign-magnitude words, 15 fraction bits, mode trunc, overflow saturate\n"
         "0100000000000000\n1100000000000000\n"},
        {{"-f", "ihex", "--byte-order", "big"}, ":040000004000C000FC\n:00000001FF\n"},
        {{"-f", "ihex"}, ":04000000004000C0FC\n:00000001FF\n"},
        {{"-f", "hex", "--bits", "12", "--code", "tc"}, "0x400\r\n0xC00\r\n"},
        {{"-f", "coe", "--bits", "8"},
         "; 8-bit sign-magnitude words, 7 fraction bits, mode round, overflow saturate\n"
         "memory_initialization_radix=16;\n"
         "memory_initialization_vector=\n40,\nC0;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("in.dat");
        const ProgramResult result = Convert(arguments, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
    // --all writes the result files in the chosen word.
    EXPECT_EQ(Convert({"--all", "in.dat", "--bits", "12", "--code", "tc"}, folder).exitCode, 0);
    EXPECT_EQ(ReadBytes(folder.file("in-hex.dat")), "0x400\r\n0xC00\r\n");
    EXPECT_EQ(ReadBytes(folder.file("in-bin.dat")), "010000000000\r\n110000000000\r\n");
}

// The report goes to standard error after the output; standard output is
// exactly what it is without it.
TEST(ConvertFormats, StatsOnStandardError) {
    TempFolder folder;
    std::string samples;
    for (const KnownSample& s : kKnownSamples) samples += std::string(s.token) + "\n";
    folder.write("in.dat", samples);
    const std::vector<std::string> word = {"--bits", "4",  "--frac", "2",
                                           "--code", "tc", "-f",     "memh"};
    std::vector<std::string> withStats = word;
    withStats.insert(withStats.end(), {"--stats", "in.dat"});
    std::vector<std::string> without = word;
    without.push_back("in.dat");
    const ProgramResult report = Convert(withStats, folder);
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_EQ(report.out, Convert(without, folder).out);
    EXPECT_EQ(report.out, "1\n1\n7\nE\n4\n8\n");
    // The report, then the line on the samples that saturated, of the same figures.
    const std::string saturated =
        "veltral-convert: 2 of 6 samples saturated (the first on line 3)\n";
    EXPECT_EQ(report.err, kKnownReport + saturated);
    EXPECT_EQ(Convert(without, folder).err, saturated);
    withStats.insert(withStats.begin(), "--quiet");
    EXPECT_EQ(Convert(withStats, folder).err, kKnownReport);
    // With an output file, the file takes nothing of the report.
    const ProgramResult toFile =
        Convert({"--stats", "-f", "hex", "-o", "out.hex", "in.dat"}, folder);
    EXPECT_EQ(ReadBytes(folder.file("out.hex")),
              Lines({"0x1000\r", "0x2666\r", "0x7FFF\r", "0xB000\r", "0x7FFF\r", "0xFFFF\r"}));
    EXPECT_NE(toFile.err.find("  saturated: 3 (lines 3, 5, 6)\n"), std::string::npos) << toFile.err;
}

// The report for the widest words and the new codes and tie rules.
TEST(ConvertFormats, StatsForEveryWord) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        std::string heading;
        std::string overflows;
        std::string maxError;
    };
    const Case cases[] = {
        {{"--bits", "64", "--code", "us", "--frac", "64"},
         "64-bit unsigned words, 64 fraction bits, mode round, overflow saturate",
         "  saturated: 2 (lines 2, 3)\n", "at line 3 ('1e30')"},
        {{"--bits", "64", "--code", "tc", "--frac", "60", "-m", "half-odd", "--overflow", "wrap"},
         "64-bit two's complement words, 60 fraction bits, mode half-odd, overflow wrap",
         "  wrapped: 1 (line 3)\n", "at line 3 ('1e30')"},
        {{"--bits", "4", "--frac", "2", "-m", "half-zero"},
         "4-bit sign-magnitude words, 2 fraction bits, mode half-zero, overflow saturate",
         "  saturated: 1 (line 3)\n", "max error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--stats", "-f", "memh"});
        const ProgramResult result = Convert(arguments, folder, "0.5\n-0.25\n1e30\n0.125\n");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find("quantization to " + c.heading + "\n  samples: 4\n" + c.overflows),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.maxError), std::string::npos) << result.err;
    }
}

TEST(ConvertFormats, UsageErrorsExitWith2) {
    TempFolder folder;
    folder.write("a.dat", "0.5\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--bits", "1", "a.dat"},
        {"--bits", "65", "a.dat"},
        {"--bits", "x", "a.dat"},
        {"--bits"},
        {"--frac", "129", "a.dat"},
        {"--bits", "8", "--frac", "-65", "a.dat"},
        {"--frac", "x", "a.dat"},
        {"--code", "twos", "a.dat"},
        {"--overflow", "clip", "a.dat"},
        {"-m", "up", "a.dat"},
        {"--header", "-f", "hex", "a.dat"},
        {"--name", "taps", "-f", "mif", "a.dat"},
        {"--name", "2taps", "-f", "c", "a.dat"},
        {"--name", "int", "-f", "c", "a.dat"},
        {"--byte-order", "big", "-f", "memh", "a.dat"},
        {"--byte-order", "middle", "-f", "ihex", "a.dat"},
        {"--value", "0.5", "--stats"},
        {"--all", "a.dat", "-f", "memh"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(Joined(arguments));
        const ProgramResult result = Convert(arguments, folder);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: veltral-convert"), std::string::npos) << result.err;
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.dat"}));
}

// Standard error is a file here, never a terminal: no progress line, even
// for an input past the threshold.
TEST(ConvertFormats, NoProgressLineWhenStandardErrorIsAFile) {
    TempFolder folder;
    std::string samples;
    samples.reserve(70u << 20);
    const std::string line = "0.000030517578125 -0.5 0.25 1\n";
    while (samples.size() < (65u << 20)) samples += line;
    folder.write("long.dat", samples);
    const ProgramResult result = Convert({"-f", "memh", "-o", "long.memh", "long.dat"}, folder);
    EXPECT_EQ(result.exitCode, 0);
    // Only the line after the output: every 1 saturates.
    const std::size_t lines = samples.size() / line.size();
    EXPECT_EQ(result.err, "veltral-convert: " + std::to_string(lines) + " of " +
                              std::to_string(4 * lines) +
                              " samples saturated (the first on line 1)\n");
}

}  // namespace
}  // namespace veltral::testing
