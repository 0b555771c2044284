// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert end to end: every output format, input from a file or
// standard input, output to standard output or a file, --all.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "convert_tool.h"
#include "same_text.h"

namespace veltral::testing {
namespace {

// One sample of the fixture with every text it turns into.
struct Sample {
    const char* token;
    const char* dec;         // the grid's DEC text
    const char* tableValue;  // "%9.6f"
    unsigned roundWord;
    unsigned truncWord;
};

const Sample kSamples[] = {
    {"0.1", " 0.1", " 0.100000", 0x0CCD, 0x0CCC},
    {"-0.5", "-0.5", "-0.500000", 0xC000, 0xC000},
    {"1.5", " 1.5", " 1.500000", 0x7FFF, 0x7FFF},
    {"-1E-5", "-1E-5", "-0.000010", 0x0000, 0x0000},
    {"0.2", " 0.2", " 0.200000", 0x199A, 0x1999},
    {"-2", "-2", "-2.000000", 0xFFFF, 0xFFFF},
    {"100", " 100", "100.000000", 0x7FFF, 0x7FFF},
    {"0.0000457763671875", " 4.57763671875E-5", " 0.000046", 0x0002, 0x0001},
};

std::string FixtureText() {
    std::string text;
    for (const Sample& sample : kSamples) text += std::string(sample.token) + "\r\n";
    return text;
}

std::string Hex(unsigned word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", word);
    return text;
}

std::string Bin(unsigned word) { return std::bitset<16>(word).to_string(); }

// What veltral-convert prints for the fixture in `format` and `mode`.
std::string Expected(const std::string& format, const std::string& mode, const std::string& eol) {
    std::string text;
    int row = 0;
    for (const Sample& sample : kSamples) {
        const unsigned word = mode == "round" ? sample.roundWord : sample.truncWord;
        ++row;
        if (format == "grid") {
            text += std::to_string(row) + "\t" + sample.dec + "\t" + Hex(word) + "\t" + Bin(word);
        } else if (format == "hex") {
            text += Hex(word);
        } else if (format == "bin") {
            text += Bin(word);
        } else {
            text += std::string(sample.tableValue) + "    " + Hex(word) + "    " + Bin(word);
        }
        text += eol;
    }
    return text;
}

// What follows the output of the fixture on standard error, in both modes:
// 1.5, -2 and 100 saturate.
const std::string kFixtureSaturated =
    "veltral-convert: 3 of 8 samples saturated (the first on line 3)\n";

void ExpectSuccess(const ProgramResult& result, const std::string& out,
                   const std::string& err = "") {
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, err);
    EXPECT_TRUE(SameText(result.out, out));
}

TEST(ConvertOutput, EveryFormatInBothModes) {
    TempFolder folder;
    folder.write("samples.dat", FixtureText());
    for (const std::string mode : {"round", "trunc"}) {
        for (const std::string format : {"grid", "hex", "bin", "table"}) {
            SCOPED_TRACE(mode + " " + format);
            const std::string eol = format == "grid" ? "\n" : "\r\n";
            ExpectSuccess(Convert({"-m", mode, "-f", format, "samples.dat"}, folder),
                          Expected(format, mode, eol), kFixtureSaturated);
        }
    }
    // The defaults: rounding, the grid.
    ExpectSuccess(Convert({"samples.dat"}, folder), Expected("grid", "round", "\n"),
                  kFixtureSaturated);
    ExpectSuccess(Convert({"--mode", "trunc", "--format", "hex", "samples.dat"}, folder),
                  Expected("hex", "trunc", "\r\n"), kFixtureSaturated);
}

TEST(ConvertOutput, ChosenLineEnds) {
    TempFolder folder;
    folder.write("samples.dat", FixtureText());
    for (const std::string format : {"hex", "bin", "table"}) {
        SCOPED_TRACE(format);
        ExpectSuccess(Convert({"-f", format, "--eol", "lf", "samples.dat"}, folder),
                      Expected(format, "round", "\n"), kFixtureSaturated);
        ExpectSuccess(Convert({"-f", format, "--eol", "crlf", "samples.dat"}, folder),
                      Expected(format, "round", "\r\n"), kFixtureSaturated);
    }
    ExpectSuccess(Convert({"--eol", "crlf", "samples.dat"}, folder),
                  Expected("grid", "round", "\r\n"), kFixtureSaturated);
}

TEST(ConvertOutput, ReadsStandardInput) {
    TempFolder folder;
    ExpectSuccess(Convert({"-f", "hex"}, folder, FixtureText()), Expected("hex", "round", "\r\n"),
                  kFixtureSaturated);
    ExpectSuccess(Convert({"-m", "trunc", "-"}, folder, FixtureText()),
                  Expected("grid", "trunc", "\n"), kFixtureSaturated);
    ExpectSuccess(Convert({"-f", "table"}, folder, ""), "");
    ExpectSuccess(Convert({"-f", "bin"}, folder,
                          " \r\n\t\x1A"
                          "0.5"),
                  "");
}

// Editors on Windows begin UTF-8 files with a byte-order mark: skipped at
// the start of a file or of standard input.
TEST(ConvertOutput, AByteOrderMarkAtTheStartIsSkipped) {
    TempFolder folder;
    const std::string marked = "\xEF\xBB\xBF" + FixtureText();
    folder.write("marked.dat", marked);
    ExpectSuccess(Convert({"-f", "hex", "marked.dat"}, folder), Expected("hex", "round", "\r\n"),
                  kFixtureSaturated);
    ExpectSuccess(Convert({"-m", "trunc"}, folder, marked), Expected("grid", "trunc", "\n"),
                  kFixtureSaturated);
    ExpectSuccess(Convert({"--all", "marked.dat"}, folder), "", kFixtureSaturated);
    EXPECT_EQ(ReadBytes(folder.file("marked-tab.dat")), Expected("table", "round", "\r\n"));
}

// Many samples stream through in several output chunks.
TEST(ConvertOutput, StreamsLargeInputs) {
    TempFolder folder;
    std::string input;
    std::string expected;
    for (int i = 0; i < 70000; ++i) {
        const int units = i % 65535 - 32767;  // -32767 .. 32767 units
        char token[32];
        std::snprintf(token, sizeof token, "%.17g\n", units / 32768.0);
        input += token;
        const unsigned word =
            units < 0 ? static_cast<unsigned>(-units) | 0x8000u : static_cast<unsigned>(units);
        expected += Hex(word) + "\r\n";
    }
    ExpectSuccess(Convert({"-m", "trunc", "-f", "hex"}, folder, input), expected);
    folder.write("big.dat", input);
    ExpectSuccess(Convert({"-f", "hex", "-o", "big-hex.dat", "big.dat"}, folder), "");
    EXPECT_TRUE(SameText(ReadBytes(folder.file("big-hex.dat")), expected));
}

TEST(ConvertOutput, WritesAndReplacesTheOutputFile) {
    TempFolder folder;
    folder.write("samples.dat", FixtureText());
    ExpectSuccess(Convert({"-f", "table", "-o", "out.dat", "samples.dat"}, folder), "",
                  kFixtureSaturated);
    EXPECT_EQ(ReadBytes(folder.file("out.dat")), Expected("table", "round", "\r\n"));
    ExpectSuccess(
        Convert({"-m", "trunc", "-f", "bin", "--output", "out.dat", "samples.dat"}, folder), "",
        kFixtureSaturated);
    EXPECT_EQ(ReadBytes(folder.file("out.dat")), Expected("bin", "trunc", "\r\n"));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.dat", "samples.dat"}));
}

TEST(ConvertOutput, DashAsOutputIsStandardOutput) {
    TempFolder folder;
    folder.write("samples.dat", FixtureText());
    ExpectSuccess(Convert({"-f", "hex", "-o", "-", "samples.dat"}, folder),
                  Expected("hex", "round", "\r\n"), kFixtureSaturated);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"samples.dat"}));
}

TEST(ConvertOutput, AllWritesTheThreeResultFilesBesideTheSampleFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("sub"));
    folder.write("sub/wave.data", FixtureText());
    for (const std::string mode : {"round", "trunc"}) {
        SCOPED_TRACE(mode);
        ExpectSuccess(Convert({"-m", mode, "--all", "sub/wave.data"}, folder), "",
                      kFixtureSaturated);
        EXPECT_EQ(ReadBytes(folder.file("sub/wave-hex.dat")), Expected("hex", mode, "\r\n"));
        EXPECT_EQ(ReadBytes(folder.file("sub/wave-bin.dat")), Expected("bin", mode, "\r\n"));
        EXPECT_EQ(ReadBytes(folder.file("sub/wave-tab.dat")), Expected("table", mode, "\r\n"));
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"sub"});

    folder.write("samples", "");
    ExpectSuccess(Convert({"--all", "samples"}, folder), "");
    for (const char* name : {"samples-hex.dat", "samples-bin.dat", "samples-tab.dat"}) {
        EXPECT_EQ(ReadBytes(folder.file(name)), "") << name;
    }
}

// Names in any script, on the command line and in messages, both ways; on
// Windows the arguments come through the wide command line.
TEST(ConvertOutput, NamesInAnyScript) {
    TempFolder folder;
    std::filesystem::create_directory(PathOf(folder.file("Выборки")));
    folder.write("Выборки/синус.dat", FixtureText());
    ExpectSuccess(Convert({"-f", "hex", "-o", "Выборки/слова ☺.hex", "Выборки/синус.dat"}, folder),
                  "", kFixtureSaturated);
    EXPECT_EQ(ReadBytes(folder.file("Выборки/слова ☺.hex")), Expected("hex", "round", "\r\n"));
    ExpectSuccess(Convert({"--all", "Выборки/синус.dat"}, folder), "", kFixtureSaturated);
    EXPECT_EQ(ReadBytes(folder.file("Выборки/синус-tab.dat")), Expected("table", "round", "\r\n"));
    const ProgramResult missing = Convert({"Выборки/нет.dat"}, folder);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "veltral-convert: Выборки/нет.dat: cannot open: " + NoSuchFileText() + "\n");
}

TEST(ConvertOutput, AllHonoursTheChosenLineEnds) {
    TempFolder folder;
    folder.write("wave.dat", FixtureText());
    for (const std::string eol : {"lf", "crlf"}) {
        SCOPED_TRACE(eol);
        const std::string end = eol == "lf" ? "\n" : "\r\n";
        ExpectSuccess(Convert({"--eol", eol, "-m", "trunc", "--all", "wave.dat"}, folder), "",
                      kFixtureSaturated);
        EXPECT_EQ(ReadBytes(folder.file("wave-hex.dat")), Expected("hex", "trunc", end));
        EXPECT_EQ(ReadBytes(folder.file("wave-bin.dat")), Expected("bin", "trunc", end));
        EXPECT_EQ(ReadBytes(folder.file("wave-tab.dat")), Expected("table", "trunc", end));
    }
}

// The example files against result files checked in beside these tests.
TEST(ConvertOutput, ExampleFilesGiveTheExpectedResultFiles) {
    struct Example {
        std::string stem;
        std::string mode;
        std::string err;
    };
    // Of out-of-range.dat, 1, -1, 1.5, -2, 5, 1e3 saturate, and in round
    // 0.99999 and -0.9999999 too.
    const Example examples[] = {
        {"sine", "round", ""},
        {"sine", "trunc", ""},
        {"lowpass-fir", "round", ""},
        {"lowpass-fir", "trunc", ""},
        {"out-of-range", "round",
         "veltral-convert: 8 of 10 samples saturated (the first on line 3)\n"},
        {"out-of-range", "trunc",
         "veltral-convert: 6 of 10 samples saturated (the first on line 3)\n"},
    };
    for (const Example& example : examples) {
        const std::string& stem = example.stem;
        SCOPED_TRACE(stem + " " + example.mode);
        TempFolder folder;
        folder.write(stem + ".dat",
                     ReadBytes(std::string(VELTRAL_EXAMPLES_DIR) + "/" + stem + ".dat"));
        ExpectSuccess(Convert({"-m", example.mode, "--all", stem + ".dat"}, folder), "",
                      example.err);
        for (const std::string kind : {"hex", "bin", "tab"}) {
            const std::string expected = std::string(VELTRAL_EXPECTED_DIR) + "/" + stem + "-" +
                                         example.mode + "-" + kind + ".dat";
            EXPECT_EQ(ReadBytes(folder.file(stem + "-" + kind + ".dat")), ReadBytes(expected))
                << kind;
        }
    }
}

}  // namespace
}  // namespace veltral::testing
