// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The three result files and the grid line, byte for byte; default names.
#include "formats/result_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "formats/word_lines.h"
#include "separator_guard.h"
#include "temp_folder.h"
#include "window_table.h"
#include "words/conversion_table.h"
#include "words/encoder.h"

namespace veltral {
namespace {

using testing::ReadBytes;
using testing::SeparatorGuard;
using testing::TempFolder;

std::string Written(const TempFolder& folder, ResultKind kind, const ConversionTable& table,
                    std::optional<LineEnd> eol = std::nullopt) {
    const std::string path = folder.file("out.dat");
    WriteResultFile(path, kind, table, eol);
    return ReadBytes(path);
}

ConversionTable Filled(const std::vector<double>& values, LimitMode mode) {
    return testing::WindowTable(values, mode);
}

TEST(ResultFiles, ThreeExactSamplesInEveryFormat) {
    TempFolder folder;
    for (const LimitMode mode : {LimitMode::Round, LimitMode::Trunc}) {
        const ConversionTable table = Filled({0.5, -0.25, 0.125}, mode);
        EXPECT_EQ(Written(folder, ResultKind::Hex, table), "0x4000\r\n0xA000\r\n0x1000\r\n");
        EXPECT_EQ(Written(folder, ResultKind::Bin, table),
                  "0100000000000000\r\n1010000000000000\r\n0001000000000000\r\n");
        const std::string tableFile = Written(folder, ResultKind::Table, table);
        EXPECT_EQ(tableFile,
                  " 0.500000    0x4000    0100000000000000\r\n"
                  "-0.250000    0xA000    1010000000000000\r\n"
                  " 0.125000    0x1000    0001000000000000\r\n");
        EXPECT_EQ(tableFile.size(), 3u * 41u);
        EXPECT_EQ(Written(folder, ResultKind::Hex, table, LineEnd::Lf), "0x4000\n0xA000\n0x1000\n");
    }
}

TEST(ResultFiles, CodesFollowTheMode) {
    TempFolder folder;
    EXPECT_EQ(Written(folder, ResultKind::Table, Filled({0.1, -0.2}, LimitMode::Round)),
              " 0.100000    0x0CCD    0000110011001101\r\n"
              "-0.200000    0x999A    1001100110011010\r\n");
    EXPECT_EQ(Written(folder, ResultKind::Table, Filled({0.1, -0.2}, LimitMode::Trunc)),
              " 0.100000    0x0CCC    0000110011001100\r\n"
              "-0.200000    0x9999    1001100110011001\r\n");
}

TEST(ResultFiles, ZeroSamplesGiveEmptyFiles) {
    TempFolder folder;
    for (const ResultKind kind : {ResultKind::Hex, ResultKind::Bin, ResultKind::Table}) {
        EXPECT_EQ(Written(folder, kind, ConversionTable{}), "");
    }
}

TEST(ResultFiles, TableValuesAreTheValuesAsRead) {
    TempFolder folder;
    const ConversionTable table =
        Filled({5.0, 100.0, -10.0, -9.9999999, -0.0000001, 1e3, 0.0078125, 0.0234375, -0.0},
               LimitMode::Round);
    EXPECT_EQ(Written(folder, ResultKind::Table, table),
              " 5.000000    0x7FFF    0111111111111111\r\n"
              "100.000000    0x7FFF    0111111111111111\r\n"
              "-10.000000    0xFFFF    1111111111111111\r\n"
              "-10.000000    0xFFFF    1111111111111111\r\n"
              "-0.000000    0x0000    0000000000000000\r\n"
              "1000.000000    0x7FFF    0111111111111111\r\n"
              " 0.007812    0x0100    0000000100000000\r\n"  // exact tie: to even
              " 0.023438    0x0300    0000001100000000\r\n"
              "-0.000000    0x0000    0000000000000000\r\n");
}

// The value field is printf's "%9.6f", checked against the C library itself.
TEST(ResultFiles, TableValueFieldMatchesPrintf) {
    SeparatorGuard comma(',');  // the table file always writes "."
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wide(-1200.0, 1200.0);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) values.push_back(wide(random));
    for (int j = -2000; j <= 2000; ++j) values.push_back((2 * j + 1) / 128.0);  // exact ties
    for (int j = 0; j < 2000; ++j) values.push_back(j * 0.0000005);
    values.push_back(1e300);
    values.push_back(-std::numeric_limits<double>::max());
    char expected[400];
    std::string line;
    for (const double value : values) {
        line.clear();
        AppendWordLine(line, MemoryFormat::Table, 1, value, 0x1234, WordFormat{}, LineEnd::Lf);
        const int n = std::snprintf(expected, sizeof expected,
                                    "%9.6f    0x1234    0001001000110100\n", value);
        ASSERT_EQ(line, std::string(expected, static_cast<std::size_t>(n))) << value;
    }
}

TEST(ResultFiles, GridLine) {
    SeparatorGuard dot('.');
    std::string out;
    AppendWordLine(out, MemoryFormat::Grid, 1, 0.5, 0x4000, WordFormat{}, LineEnd::Lf);
    AppendWordLine(out, MemoryFormat::Grid, 2, -0.00001, 0x0000, WordFormat{}, LineEnd::Lf);
    AppendWordLine(out, MemoryFormat::Grid, 12345, 1e15, 0x7FFF, WordFormat{}, LineEnd::CrLf);
    EXPECT_EQ(out,
              "1\t 0.5\t0x4000\t0100000000000000\n"
              "2\t-1E-5\t0x0000\t0000000000000000\n"
              "12345\t 1E15\t0x7FFF\t0111111111111111\r\n");
}

// The hex and binary fields of the grid and table lines, for every word,
// against the window's own texts.
TEST(ResultFiles, LineFieldsOfEveryWord) {
    SeparatorGuard dot('.');
    std::string grid;
    std::string table;
    char expected[64];
    for (int word = 0; word <= 0xFFFF; ++word) {
        grid.clear();
        table.clear();
        const auto code = static_cast<std::uint64_t>(word);
        AppendWordLine(grid, MemoryFormat::Grid, 7, 0.5, code, WordFormat{}, LineEnd::Lf);
        AppendWordLine(table, MemoryFormat::Table, 7, 0.5, code, WordFormat{}, LineEnd::Lf);
        const std::string bin = BinText(word);
        std::snprintf(expected, sizeof expected, "7\t 0.5\t0x%04X\t%s\n", word, bin.c_str());
        ASSERT_EQ(grid, expected) << word;
        std::snprintf(expected, sizeof expected, " 0.500000    0x%04X    %s\n", word, bin.c_str());
        ASSERT_EQ(table, expected) << word;
    }
}

TEST(ResultFiles, LinesOfSeveralWriteChunks) {
    TempFolder folder;
    std::vector<double> values;
    for (int i = 0; i < 100000; ++i) values.push_back((i % 65536 - 32768) / 32768.0);
    const ConversionTable table = Filled(values, LimitMode::Trunc);
    const std::string hex = Written(folder, ResultKind::Hex, table);
    ASSERT_EQ(hex.size(), 100000u * 8u);
    char expected[16];
    for (std::size_t i = 0; i < values.size(); i += 997) {
        std::snprintf(expected, sizeof expected, "0x%04X\r\n",
                      static_cast<unsigned>(table.codes[i]));
        ASSERT_EQ(hex.substr(i * 8, 8), expected) << i;
    }
    EXPECT_EQ(hex.substr(0, 8), "0xFFFF\r\n");  // -1
    EXPECT_EQ(hex.substr(32768 * 8, 8), "0x0000\r\n");
}

TEST(ResultFiles, Suffixes) {
    EXPECT_EQ(ResultSuffix(ResultKind::Hex), "-hex");
    EXPECT_EQ(ResultSuffix(ResultKind::Bin), "-bin");
    EXPECT_EQ(ResultSuffix(ResultKind::Table), "-tab");
}

TEST(DefaultResultName, RemovesTheExtensionOfTheName) {
    struct Row {
        const char* sample;
        const char* hex;
    };
    const Row rows[] = {
        {"/d/sine.dat", "/d/sine-hex.dat"},   {"/d/sine.txt", "/d/sine-hex.dat"},
        {"sine.dat", "sine-hex.dat"},         {"wave.data", "wave-hex.dat"},
        {"samples", "samples-hex.dat"},       {"", "-hex.dat"},
        {"a.tar.gz", "a.tar-hex.dat"},        {"sine.", "sine-hex.dat"},
        {"/a.b/c", "/a.b/c-hex.dat"},         {"a.b/c.d/e", "a.b/c.d/e-hex.dat"},
        {"./sine.dat", "./sine-hex.dat"},     {"../x", "../x-hex.dat"},
        {".wave", ".wave-hex.dat"},           {"/d/.wave", "/d/.wave-hex.dat"},
        {"/d/.wave.dat", "/d/.wave-hex.dat"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sample);
        EXPECT_EQ(DefaultResultName(row.sample, ResultKind::Hex), row.hex);
    }
    EXPECT_EQ(DefaultResultName("/d/sine.dat", ResultKind::Bin), "/d/sine-bin.dat");
    EXPECT_EQ(DefaultResultName("/d/sine.dat", ResultKind::Table), "/d/sine-tab.dat");
    EXPECT_EQ(DefaultResultName("", ResultKind::Table), "-tab.dat");
}

}  // namespace
}  // namespace veltral
