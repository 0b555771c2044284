// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert on several threads and in chunks of any size gives, byte
// for byte, what it gives on one: standard output and error, exit status,
// the output file, and an existing output file left as it was after an
// error. Tiny chunks make tokens and CR LF pairs straddle chunk ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "convert_tool.h"
#include "same_text.h"

namespace veltral::testing {
namespace {

// What one run left: its streams, status and the output file (or a mark
// that there is none).
struct Outcome {
    ProgramResult result;
    std::string outFile;
};

const char* const kOldContent = "the file as it was\n";

Outcome ConvertToFile(const std::vector<std::string>& arguments, const TempFolder& folder,
                      bool toFile, bool throughPipe) {
    std::vector<std::string> all = arguments;
    if (toFile) {
        WriteBytes(folder.file("out.dat"), kOldContent);
        all.insert(all.begin(), {"-o", "out.dat"});
    }
    Outcome run;
    if (throughPipe) {
        std::vector<std::string> shell = {"-c", "cat in.dat | \"$@\"", "sh", VELTRAL_CONVERT_PATH};
        shell.insert(shell.end(), all.begin(), all.end());
        shell.push_back("-");
        run.result = RunProgram("/bin/sh", shell, folder.path());
    } else {
        all.push_back("in.dat");
        run.result = Convert(all, folder);
    }
    run.outFile = toFile ? ReadBytes(folder.file("out.dat")) : "";
    return run;
}

std::string Samples(int count, const char* separator) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char sample[32];
        std::snprintf(sample, sizeof sample, "%.9g%s", (i * 0.0137) - 1.1 + (i % 7) * 1e-7,
                      i % 5 == 0 ? " " : separator);
        text += sample;
    }
    return text;
}

struct Input {
    const char* name;
    std::string text;
};

// What a test's name says of its input, rather than its bytes.
void PrintTo(const Input& input, std::ostream* out) {
    *out << input.name << " (" << input.text.size() << " bytes)";
}

std::vector<Input> Inputs() {
    const std::string longToken = "0." + std::string(700, '4');
    return {
        {"LinesOfCrLf", Samples(500, "\r\n")},
        {"AByteOrderMarkAndLongTokens",
         "\xEF\xBB\xBF" + Samples(50, "\n") + longToken + "\r\n-" + longToken + "e-2\n"},
        {"ABadTokenLate", Samples(300, "\r\n") + "\r\n1.5x\r\n" + Samples(30, "\n")},
        {"ABadLongToken", Samples(90, "\n") + "\n" + longToken + "q\n1\n"},
        {"OutOfRange", Samples(200, "\n") + "3.5\n" + Samples(20, "\n")},
        {"EndOfText", Samples(80, "\r\n") + "\x1A garbage"},
        {"Empty", ""},
    };
}

class ConvertThreadsOn : public ::testing::TestWithParam<Input> {};

TEST_P(ConvertThreadsOn, EveryRunGivesTheOneThreadBytes) {
    const Input& input = GetParam();
    const std::vector<std::vector<std::string>> argumentSets = {
        {"-f", "hex"},
        {"-m", "trunc"},
        {"-f", "table", "--eol", "lf"},
        {"-f", "memh", "--header", "--bits", "12", "--code", "tc"},
        {"-f", "c", "--bits", "24", "--frac", "22", "--code", "tc", "--name", "taps"},
        {"-f", "mif", "--overflow", "wrap"},
        {"-f", "ihex", "--bits", "20", "--byte-order", "big"},
        {"-f", "coe", "--radix", "dec", "--code", "tc"},
        {"-f", "values", "-m", "half-odd", "--bits", "40", "--frac", "38"},
        {"--stats", "--bits", "18", "-m", "convergent"},
        {"-f", "hex", "--overflow", "error"},
        {"--frac", "auto", "--bits", "10", "--stats"},
        {"-f", "csv", "--code", "tc", "--frac", "17"},
        {"-f", "npy", "--c-type", "signed", "--code", "ob", "--bits", "12"},
        {"-f", "lattice-mem", "--bits", "20", "--code", "tc"},
        {"-f", "xilinx-mem", "--bits", "9"},
        {"-f", "quartus-hex", "--bits", "20"},
        {"-f", "levels", "--code", "tc", "--frac", "-2"},
        {"-f", "vhdl", "--vhdl-type", "sfixed", "--code", "tc", "--name", "taps"},
        {"--complex", "interleaved", "-f", "values", "--stats", "--code", "tc"},
        {"--complex", "packed", "-f", "grid", "--bits", "12", "--stats"},
        {"--complex", "packed", "-f", "mif", "--bits", "24", "--code", "ob"},
    };
    // To a file from a file, to standard output from a pipe, to a file from
    // a pipe (through the POSIX shell). Under Wine, where the Windows build's
    // tests run, every start of a program takes a good part of a second: one
    // spread, to a file (standard output on Windows is tried by the decoding
    // below).
#ifdef _WIN32
    const std::vector<std::vector<std::string>> spreads = {{"-j", "8", "--chunk-size", "7"}};
    const std::pair<bool, bool> ways[] = {{true, false}};
#else
    const std::vector<std::vector<std::string>> spreads = {
        {"-j", "2", "--chunk-size", "5"},
        {"-j", "8", "--chunk-size", "7"},
        {"-j", "8"},
    };
    const std::pair<bool, bool> ways[] = {{true, false}, {false, true}, {true, true}};
#endif
    TempFolder folder;
    folder.write("in.dat", input.text);
    const bool bad = input.text.find_first_of("qx") != std::string::npos;
    for (const std::vector<std::string>& arguments : argumentSets) {
        for (const auto& [toFile, pipe] : ways) {
            std::string name;
            for (const std::string& argument : arguments) name += argument + " ";
            SCOPED_TRACE(name + (toFile ? "-o out.dat" : "") + (pipe ? " from a pipe" : ""));
            std::vector<std::string> one = arguments;
            one.insert(one.begin(), {"-j", "1"});
            const Outcome expected = ConvertToFile(one, folder, toFile, pipe);
            if (bad) {
                EXPECT_EQ(expected.result.exitCode, 1);
            }
            if (expected.result.exitCode != 0 && toFile) {
                EXPECT_EQ(expected.outFile, kOldContent);
            }
            for (const std::vector<std::string>& spread : spreads) {
                std::vector<std::string> many = arguments;
                many.insert(many.begin(), spread.begin(), spread.end());
                SCOPED_TRACE(spread[1] + " threads");
                const Outcome run = ConvertToFile(many, folder, toFile, pipe);
                EXPECT_EQ(run.result.exitCode, expected.result.exitCode);
                EXPECT_EQ(run.result.err, expected.result.err);
                EXPECT_TRUE(SameText(run.result.out, expected.result.out)) << "standard output";
                EXPECT_TRUE(SameText(run.outFile, expected.outFile)) << "the output file";
            }
        }
    }
}

std::string InputName(const ::testing::TestParamInfo<Input>& input) { return input.param.name; }

INSTANTIATE_TEST_SUITE_P(Inputs, ConvertThreadsOn, ::testing::ValuesIn(Inputs()), InputName);

TEST(ConvertThreads, TheThreeResultFilesAndDecoding) {
    TempFolder folder;
    folder.write("w.dat", Samples(900, "\r\n"));
    const auto results = [&] {
        return ReadBytes(folder.file("w-hex.dat")) + ReadBytes(folder.file("w-bin.dat")) +
               ReadBytes(folder.file("w-tab.dat"));
    };
    ASSERT_EQ(Convert({"-j", "1", "--all", "w.dat"}, folder).exitCode, 0);
    const std::string one = results();
    const ProgramResult words = Convert({"-j", "1", "-f", "memh", "-o", "w.memh", "w.dat"}, folder);
    ASSERT_EQ(words.exitCode, 0);
    for (const char* threads : {"2", "8"}) {
        SCOPED_TRACE(std::string(threads) + " threads");
        ASSERT_EQ(Convert({"-j", threads, "--chunk-size", "9", "--all", "w.dat"}, folder).exitCode,
                  0);
        EXPECT_TRUE(results() == one);
        for (const char* format : {"values", "grid", "table", "mif", "c"}) {
            SCOPED_TRACE(format);
            const ProgramResult expected =
                Convert({"-j", "1", "--decode", "-i", "memh", "-f", format, "w.memh"}, folder);
            const ProgramResult decoded =
                Convert({"-j", threads, "--decode", "-i", "memh", "-f", format, "w.memh"}, folder);
            EXPECT_EQ(expected.exitCode, 0);
            EXPECT_EQ(decoded.exitCode, 0);
            EXPECT_TRUE(decoded.out == expected.out) << "the decoded words differ";
        }
    }
}

// --decode of words on lines: the same runs, file and pipe, to a file and to
// standard output, with an error late in the file among them.
TEST(ConvertThreads, DecodingGivesTheOneThreadBytes) {
    TempFolder folder;
    folder.write("s.dat", Samples(700, "\r\n"));
    ASSERT_EQ(Convert({"-j", "1", "-f", "memh", "-o", "w.memh", "s.dat"}, folder).exitCode, 0);
    ASSERT_EQ(Convert({"-j", "1", "-f", "table", "-o", "w.table", "s.dat"}, folder).exitCode, 0);
    const std::string memh = ReadBytes(folder.file("w.memh"));
    const std::string table = ReadBytes(folder.file("w.table"));
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> arguments;
    } inputs[] = {
        {"memh", "// words\r\n" + memh, {"--decode", "-i", "memh"}},
        {"memh to a grid", memh, {"--decode", "-i", "memh", "-f", "grid"}},
        {"memh to mif", memh, {"--decode", "-i", "memh", "-f", "mif"}},
        {"memh to ihex", memh, {"--decode", "-i", "memh", "-f", "ihex", "--byte-order", "big"}},
        {"memh with a bad word late",
         memh + "/* a\n */ 12G4\n" + memh,
         {"--decode", "-i", "memh", "-f", "table"}},
        {"memh with a bad word late to c",
         memh + "/* a\n */ 12G4\n" + memh,
         {"--decode", "-i", "memh", "-f", "c", "--name", "taps"}},
        {"table to values", table, {"--decode", "-i", "table", "-f", "values"}},
    };
#ifdef _WIN32
    const std::pair<bool, bool> ways[] = {{true, false}, {false, false}};
#else
    const std::pair<bool, bool> ways[] = {{true, false}, {false, true}, {true, true}};
#endif
    for (const auto& input : inputs) {
        folder.write("in.dat", input.text);
        for (const auto& [toFile, pipe] : ways) {
            SCOPED_TRACE(std::string(input.name) + (toFile ? " -o out.dat" : "") +
                         (pipe ? " from a pipe" : ""));
            std::vector<std::string> one = input.arguments;
            one.insert(one.begin(), {"-j", "1"});
            const Outcome expected = ConvertToFile(one, folder, toFile, pipe);
            const bool bad = input.text.find("12G4") != std::string::npos;
            EXPECT_EQ(expected.result.exitCode, bad ? 1 : 0);
            if (bad && toFile) {
                EXPECT_EQ(expected.outFile, kOldContent);
            }
#ifdef _WIN32
            const char* const threadCounts[] = {"8"};
            const char* const chunks[] = {"7"};
#else
            const char* const threadCounts[] = {"3", "8"};
            const char* const chunks[] = {"4", "7", "64", "262144"};
#endif
            for (const char* threads : threadCounts) {
                for (const char* chunk : chunks) {
                    SCOPED_TRACE(std::string(threads) + " threads, chunks of " + chunk);
                    std::vector<std::string> many = input.arguments;
                    many.insert(many.begin(), {"-j", threads, "--chunk-size", chunk});
                    const Outcome run = ConvertToFile(many, folder, toFile, pipe);
                    EXPECT_EQ(run.result.exitCode, expected.result.exitCode);
                    EXPECT_EQ(run.result.err, expected.result.err);
                    EXPECT_TRUE(SameText(run.result.out, expected.result.out)) << "standard output";
                    EXPECT_TRUE(SameText(run.outFile, expected.outFile)) << "the output file";
                }
            }
        }
    }
}

// An error in the input leaves on standard output exactly the lines of the
// samples (words) before the bad token, the same for every thread count and
// chunk size, from a file and from a pipe; an output that waits for the
// count of every word (a header's count from a pipe) gives nothing.
TEST(ConvertThreads, StandardOutputHoldsTheLinesBeforeAnError) {
    TempFolder folder;
    const std::string good = Samples(30000, "\n");
    folder.write("good.dat", good);
    ASSERT_EQ(Convert({"-f", "memh", "-o", "good.memh", "good.dat"}, folder).exitCode, 0);
    const std::string memh = ReadBytes(folder.file("good.memh"));
    const struct {
        const char* name;
        std::string text;  // the input, a bad token after the good ones
        std::string good;  // the file of the good ones alone
        std::vector<std::string> arguments;
    } inputs[] = {
        {"hex", good + "0.5x\n" + good, "good.dat", {"-f", "hex"}},
        {"grid", good + "\n\n1e999\n0.5\n", "good.dat", {}},
        {"table", good + "q", "good.dat", {"-f", "table"}},
        {"values, wider words", good + "-\n", "good.dat", {"-f", "values", "--bits", "40"}},
        {"decoded memh to a grid",
         memh + "12G4\n" + memh,
         "good.memh",
         {"--decode", "-i", "memh", "-f", "grid"}},
        {"decoded memh to hex",
         memh + "/* open\n" + memh,
         "good.memh",
         {"--decode", "-i", "memh", "-f", "hex"}},
    };
#ifdef _WIN32
    const bool pipes[] = {false};
#else
    const bool pipes[] = {false, true};
#endif
    for (const auto& input : inputs) {
        folder.write("in.dat", input.text);
        std::vector<std::string> alone = input.arguments;
        alone.push_back(input.good);
        const ProgramResult expected = Convert(alone, folder);
        ASSERT_EQ(expected.exitCode, 0);
        ASSERT_FALSE(expected.out.empty());
        for (const bool pipe : pipes) {
            for (const char* threads : {"1", "8"}) {
                for (const char* chunk : {"4096", "65536", "262144", "1000000"}) {
                    SCOPED_TRACE(std::string(input.name) + (pipe ? " from a pipe, " : ", ") +
                                 threads + " threads, chunks of " + chunk);
                    std::vector<std::string> arguments = input.arguments;
                    arguments.insert(arguments.begin(), {"-j", threads, "--chunk-size", chunk});
                    const Outcome run = ConvertToFile(arguments, folder, false, pipe);
                    EXPECT_EQ(run.result.exitCode, 1);
                    EXPECT_TRUE(SameText(run.result.out, expected.out)) << "standard output";
                }
            }
        }
    }
#ifndef _WIN32
    const Outcome spooled = ConvertToFile({"-j", "8", "-f", "c"}, folder, false, true);
    EXPECT_EQ(spooled.result.exitCode, 1);
    EXPECT_EQ(spooled.result.out, "");
#endif
}

TEST(ConvertThreads, ThreadCountsAndChunkSizesAreChecked) {
    TempFolder folder;
    folder.write("in.dat", "0.5\n");
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } rows[] = {
        {{"-j", "0"}, "-j must be 1 to 64, not '0'"},
        {{"-j", "65"}, "-j must be 1 to 64, not '65'"},
        {{"--threads", "x"}, "-j must be 1 to 64, not 'x'"},
        {{"-j"}, "-j needs a number of threads"},
        {{"--chunk-size", "3"}, "--chunk-size must be 4 to 1073741824, not '3'"},
        {{"--chunk-size", "1073741825"}, "--chunk-size must be 4 to 1073741824, not '1073741825'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const ProgramResult result = Convert(row.arguments, folder);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
                  std::string("veltral-convert: ") + row.message);
    }
    const ProgramResult result =
        Convert({"--threads", "64", "--chunk-size", "4", "-f", "hex", "in.dat"}, folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "0x4000\r\n");
}

}  // namespace
}  // namespace veltral::testing
