// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert's errors: texts, exit codes, and an output file that an
// error never creates or changes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "convert_tool.h"

namespace veltral::testing {
namespace {

void ExpectFailure(const ProgramResult& result, int exitCode, const std::string& err) {
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_EQ(result.err, err);
}

std::string NotANumber(const std::string& where, const std::string& token) {
    return "veltral-convert: " + where + ": '" + token + "' is not a valid floating point value\n";
}

TEST(ConvertErrors, ABadTokenNamesFileLineAndToken) {
    TempFolder folder;
    struct Row {
        std::string content;
        const char* where;
        std::string token;
    };
    const Row rows[] = {
        {"0.5\r\n0.25\r\nabc\r\n0.1\r\n", "bad.dat:3", "abc"},
        {"0.5\n1e400\n", "bad.dat:2", "1e400"},
        {"0.5 1,5", "bad.dat:1", "1,5"},
        {"0.5\r0.25\rx\r", "bad.dat:1", "x"},  // CR-only: one line
        {"\n\n\n\n\n\n\n\n\n 1.5x", "bad.dat:10", "1.5x"},
        // The token as the message shows it: control bytes and bytes outside
        // UTF-8 escaped, at most 64 characters.
        {std::string("0.5\n0.5\0\n", 9), "bad.dat:2", "0.5\\x00"},
        {"\xB0", "bad.dat:1", "\\xB0"},
        {"0.5\n\xEF\xBB\xBF"
         "0.25",
         "bad.dat:2", "\\u{FEFF}0.25"},
        {"-0,25\xC2\xB0", "bad.dat:1", "-0,25\xC2\xB0"},
        {"1\n" + std::string(50000, '7') + "x", "bad.dat:2", std::string(64, '7') + "..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        folder.write("bad.dat", row.content);
        for (const char* format : {"grid", "hex", "table"}) {
            ExpectFailure(Convert({"-f", format, "bad.dat"}, folder), 1,
                          NotANumber(row.where, row.token));
        }
    }
    ExpectFailure(Convert({"-f", "hex"}, folder, "0.5\n0.25 x\n"), 1, NotANumber("-:2", "x"));
    ExpectFailure(Convert({"-"}, folder, "y"), 1, NotANumber("-:1", "y"));
    folder.write("w.dat", "0.5\nabc\n");
    ExpectFailure(Convert({"--all", "w.dat"}, folder), 1, NotANumber("w.dat:2", "abc"));
}

// The endless NUL bytes of /dev/zero are one token, bad from its first byte:
// reported at once, in a line of bounded length.
TEST(ConvertErrors, TheNullDeviceIsABadTokenAtOnce) {
    if (!std::filesystem::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    TempFolder folder;
    std::string nuls;
    for (int i = 0; i < 64; ++i) nuls += "\\x00";
    ExpectFailure(Convert({"-f", "hex", "/dev/zero"}, folder), 1,
                  NotANumber("/dev/zero:1", nuls + "..."));
}

TEST(ConvertErrors, AFileThatCannotBeOpened) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("sub"));
    const std::string missing = ": cannot open: " + NoSuchFileText() + "\n";
    ExpectFailure(Convert({"missing.dat"}, folder), 1, "veltral-convert: missing.dat" + missing);
    ExpectFailure(Convert({"-f", "hex", "-o", "out.dat", "missing.dat"}, folder), 1,
                  "veltral-convert: missing.dat" + missing);
    ExpectFailure(Convert({"--all", "missing.dat"}, folder), 1,
                  "veltral-convert: missing.dat" + missing);
    ExpectFailure(Convert({"sub"}, folder), 1,
                  "veltral-convert: sub: cannot open: " + IsAFolderText() + "\n");
    folder.write("samples.dat", "0.5\n");
    ExpectFailure(Convert({"-o", "none/out.dat", "samples.dat"}, folder), 1,
                  "veltral-convert: none/out.dat: cannot open: " + NoSuchFolderText() + "\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"samples.dat", "sub"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub")));
}

TEST(ConvertErrors, AFullDeviceIsAnOutputError) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempFolder folder;
    folder.write("samples.dat", "0.5\n");
    ExpectFailure(
        Convert({"-f", "hex", "-o", "/dev/full", "samples.dat"}, folder), 1,
        std::string("veltral-convert: /dev/full: cannot write: ") + std::strerror(ENOSPC) + "\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(ConvertErrors, AnErrorNeverCreatesOrChangesTheOutputFile) {
    TempFolder folder;
    // Enough good samples ahead of the bad one that output was already written out.
    std::string bad;
    for (int i = 0; i < 50000; ++i) bad += "0.25\n";
    bad += "abc\n";
    folder.write("bad.dat", bad);
    folder.write("old.dat", "earlier\r\n");
    for (const char* format : {"grid", "hex", "bin", "table"}) {
        SCOPED_TRACE(format);
        ExpectFailure(Convert({"-f", format, "-o", "new.dat", "bad.dat"}, folder), 1,
                      NotANumber("bad.dat:50001", "abc"));
        ExpectFailure(Convert({"-f", format, "-o", "old.dat", "bad.dat"}, folder), 1,
                      NotANumber("bad.dat:50001", "abc"));
    }
    ExpectFailure(Convert({"-o", "old.dat", "missing.dat"}, folder), 1,
                  "veltral-convert: missing.dat: cannot open: " + NoSuchFileText() + "\n");
    EXPECT_EQ(ReadBytes(folder.file("old.dat")), "earlier\r\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"bad.dat", "old.dat"}));

    // --all leaves no result file behind either.
    folder.write("bad-hex.dat", "earlier");
    ExpectFailure(Convert({"--all", "bad.dat"}, folder), 1, NotANumber("bad.dat:50001", "abc"));
    EXPECT_EQ(ReadBytes(folder.file("bad-hex.dat")), "earlier");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"bad-hex.dat", "bad.dat", "old.dat"}));
}

TEST(ConvertErrors, UsageErrorsExitWith2) {
    TempFolder folder;
    folder.write("a.dat", "0.5\n");
    folder.write("b.dat", "0.5\n");
    const std::vector<std::vector<std::string>> cases = {
        {"-x"},
        {"--frobnicate"},
        {"-m"},
        {"-m", "bogus", "a.dat"},
        {"-f"},
        {"-f", "bogus", "a.dat"},
        {"--eol", "bogus", "a.dat"},
        {"-o"},
        {"a.dat", "b.dat"},
        {"--value"},
        {"--value", "0.5", "a.dat"},
        {"--all"},
        {"--all", "-"},
        {"--all", "a.dat", "b.dat"},
        {"--b", "8", "a.dat"},
        {"--bits=1", "a.dat"},
        {"--help=yes"},
        {"-qx", "a.dat"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string line;
        for (const std::string& argument : arguments) line += argument + " ";
        SCOPED_TRACE(line);
        const ProgramResult result = Convert(arguments, folder);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("veltral-convert: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("usage: veltral-convert"), std::string::npos) << result.err;
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.dat", "b.dat"}));
    // The program's own message, none of getopt_long's, then the usage.
    const ProgramResult ambiguous = Convert({"a.dat", "--c", "tc"}, folder);
    EXPECT_EQ(
        ambiguous.err.substr(0, ambiguous.err.find("usage: ")),
        "veltral-convert: ambiguous option '--c': --code, --complex, --c-type or --chunk-size\n");
}

TEST(ConvertErrors, HelpAndVersion) {
    TempFolder folder;
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramResult help = Convert({option}, folder);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind("usage: veltral-convert", 0), 0u) << help.out;
    }
    // The version first, as help2man reads it, then the licence.
    for (const char* option : {"--version", "-V", "--vers"}) {
        SCOPED_TRACE(option);
        const ProgramResult version = Convert({option}, folder);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out,
                  "veltral-convert " VELTRAL_PROJECT_VERSION
                  "\n"
                  "Copyright 2026 The Veltral developers.\n"
                  "Licence: MIT <https://spdx.org/licenses/MIT.html>.\n"
                  "This is free software: you are free to change and redistribute it.\n"
                  "There is NO WARRANTY, to the extent permitted by law.\n");
        EXPECT_EQ(version.err, "");
    }
}

}  // namespace
}  // namespace veltral::testing
