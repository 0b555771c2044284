// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert --complex end to end: I/Q pairs written packed and
// interleaved, their figures apart, their faults, and the pairs read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_tool.h"

namespace veltral::testing {
namespace {

// Three pairs, on lines of their own and two on one line: the layout of
// the file decides nothing.
const char* const kPairs = "0.5 -0.25\n0.1\t0.2\n\n-1 0.999\n";

TEST(ConvertPairs, EachLayoutInItsFormats) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"--complex", "interleaved", "-f", "memh"}, "4000\nE000\n0CCD\n199A\n8000\n7FDF\n"},
        {{"--complex", "packed", "-f", "memh"}, "4000E000\n0CCD199A\n80007FDF\n"},
        {{"--complex", "packed", "-f", "values"},
         "0.5 -0.25\n0.100006103515625 0.20001220703125\n-1 0.998992919921875\n"},
        {{"--complex", "interleaved", "-f", "values"},
         "0.5 -0.25\n0.100006103515625 0.20001220703125\n-1 0.998992919921875\n"},
        {{"--complex", "interleaved", "-f", "levels"}, "16384 -8192\n3277 6554\n-32768 32735\n"},
        {{"--complex", "packed", "-f", "grid"},
         "1\t 0.5\t-0.25\t0x4000E000\t01000000000000001110000000000000\n"
         "2\t 0.1\t 0.2\t0x0CCD199A\t00001100110011010001100110011010\n"
         "3\t-1\t 0.999\t0x80007FDF\t10000000000000000111111111011111\n"},
        {{"--complex", "packed", "-f", "table"},
         " 0.500000    -0.250000    0x4000E000    01000000000000001110000000000000\r\n"
         " 0.100000     0.200000    0x0CCD199A    00001100110011010001100110011010\r\n"
         "-1.000000     0.999000    0x80007FDF    10000000000000000111111111011111\r\n"},
        {{"--complex", "packed", "-f", "csv"},
         "index,i,q,word\r\n0,0.5,-0.25,0x4000E000\r\n1,0.100006103515625,0.20001220703125,"
         "0x0CCD199A\r\n2,-1,0.998992919921875,0x80007FDF\r\n"},
        {{"--complex", "interleaved", "-f", "csv"},
         "index,value,word\r\n0,0.5,0x4000\r\n1,-0.25,0xE000\r\n2,0.100006103515625,0x0CCD\r\n"
         "3,0.20001220703125,0x199A\r\n4,-1,0x8000\r\n5,0.998992919921875,0x7FDF\r\n"},
        {{"--complex", "packed", "-f", "coe"},
         "; 16-bit two's complement words, 15 fraction bits, I/Q pairs packed in 32-bit words "
         "(I the upper half), mode round, overflow saturate\nmemory_initialization_radix=16;\n"
         "memory_initialization_vector=\n4000E000,\n0CCD199A,\n80007FDF;\n"},
        {{"--complex", "packed", "-f", "mif", "--bits", "4", "--frac", "2"},
         "-- 4-bit two's complement words, 2 fraction bits, I/Q pairs packed in 8-bit words (I "
         "the upper half), mode round, overflow saturate\nDEPTH = 3;\nWIDTH = 8;\n"
         "ADDRESS_RADIX = HEX;\nDATA_RADIX = HEX;\nCONTENT BEGIN\n0 : 2F;\n1 : 01;\n2 : "
         "C4;\nEND;\n"},
        {{"--complex", "packed", "--bits", "32", "-f", "hex"},
         "0x40000000E0000000\r\n0x0CCCCCCD1999999A\r\n0x800000007FDF3B64\r\n"},
    };
    TempFolder folder;
    folder.write("iq.dat", kPairs);
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--code", "tc"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.push_back("iq.dat");
        SCOPED_TRACE(Joined(arguments));
        const ProgramResult result = Convert(arguments, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
}

// The report of the I values and that of the Q values are the reports of
// files holding each alone, on the same lines.
TEST(ConvertPairs, FiguresOfIAndQApart) {
    TempFolder folder;
    std::string pairs, is, qs;
    for (int i = 0; i < 300; ++i) {
        const std::string a = std::to_string(0.0137 * i - 1.5),
                          b = std::to_string(0.3 - 0.0021 * i);
        pairs += a + " " + b + "\n";
        is += a + "\n";
        qs += b + "\n";
    }
    folder.write("pairs.dat", pairs);
    folder.write("i.dat", is);
    folder.write("q.dat", qs);
    const std::vector<std::string> word = {"--bits",     "12",      "--code", "tc", "-m",
                                           "convergent", "--stats", "-q",     "-f", "memh"};
    const auto report = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), word.begin(), word.end());
        const ProgramResult result = Convert(arguments, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.err;
    };
    const std::string heading =
        "12-bit two's complement words, 11 fraction bits, mode convergent, overflow saturate\n";
    const std::string i =
        report({"i.dat"}).substr(("veltral-convert: quantization to " + heading).size());
    const std::string q =
        report({"q.dat"}).substr(("veltral-convert: quantization to " + heading).size());
    for (const char* layout : {"packed", "interleaved"}) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(report({"--complex", layout, "pairs.dat"}),
                  "veltral-convert: quantization of I to " + heading + i +
                      "veltral-convert: quantization of Q to " + heading + q);
        EXPECT_NE(i, q);
        EXPECT_EQ(report({"--complex", layout, "-j", "8", "--chunk-size", "9", "pairs.dat"}),
                  report({"--complex", layout, "pairs.dat"}));
    }
}

// An odd count: the last value has no Q. Nothing is written, to a file or
// to standard output, on any number of threads, and --frac auto says so
// before choosing.
TEST(ConvertPairs, AnIWithoutItsQNamesTheLastSample) {
    TempFolder folder;
    folder.write("odd.dat", std::string(kPairs) + "\n 0.125\n");
    folder.write("out.mem", "old");
    const std::string message =
        "veltral-convert: odd.dat:6: '0.125' is an I value without its Q: the samples are taken "
        "two at a time as I then Q\n";
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, {"-j", "8", "--chunk-size", "5"}, {"--frac", "auto"}}) {
        for (const char* layout : {"packed", "interleaved"}) {
            std::vector<std::string> arguments = {"--complex", layout, "-f", "memh"};
            arguments.insert(arguments.end(), more.begin(), more.end());
            SCOPED_TRACE(Joined(arguments));
            std::vector<std::string> toFile = arguments;
            toFile.insert(toFile.end(), {"-o", "out.mem", "odd.dat"});
            const ProgramResult file = Convert(toFile, folder);
            EXPECT_EQ(file.exitCode, 1);
            EXPECT_EQ(file.err, message);
            EXPECT_EQ(ReadBytes(folder.file("out.mem")), "old");
            arguments.push_back("odd.dat");
            const ProgramResult out = Convert(arguments, folder);
            EXPECT_EQ(out.exitCode, 1);
            EXPECT_EQ(out.out, "");
            EXPECT_EQ(out.err, message);
        }
    }
}

TEST(ConvertPairs, DecodingGivesThePairsBack) {
    TempFolder folder;
    folder.write("iq.dat", kPairs);
    const std::string values =
        "0.5 -0.25\n0.100006103515625 0.20001220703125\n-1 0.998992919921875\n";
    for (const char* layout : {"packed", "interleaved"}) {
        for (const char* format :
             {"memh", "mif", "csv", "npy", "quartus-hex", "levels", "c", "table", "ihex", "vhdl"}) {
            SCOPED_TRACE(std::string(layout) + " " + format);
            const std::vector<std::string> word = {"--code", "tc", "--complex", layout};
            std::vector<std::string> encode = word;
            encode.insert(encode.end(), {"-f", format, "-o", "words", "iq.dat"});
            ASSERT_EQ(Convert(encode, folder).exitCode, 0);
            std::vector<std::string> decode = word;
            decode.insert(decode.end(), {"--decode", "-i", format, "words"});
            const ProgramResult pairs = Convert(decode, folder);
            EXPECT_EQ(pairs.exitCode, 0) << pairs.err;
            EXPECT_EQ(pairs.out, values);
            // Into another format of the same pairs, the file read in pieces.
            decode.insert(decode.end(), {"-f", "memh", "-j", "4", "--chunk-size", "16"});
            const ProgramResult memh = Convert(decode, folder);
            EXPECT_EQ(memh.out, std::string(layout) == "packed"
                                    ? "4000E000\n0CCD199A\n80007FDF\n"
                                    : "4000\nE000\n0CCD\n199A\n8000\n7FDF\n");
        }
    }
    // A packed table's line holds I and Q before the word: a line of one
    // value is no line of pairs.
    folder.write("one.tab", "-1.000000    0x80007FDF    10000000000000000111111111011111\r\n");
    const ProgramResult one = Convert(
        {"--code", "tc", "--complex", "packed", "--decode", "-i", "table", "one.tab"}, folder);
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(one.err,
              "veltral-convert: one.tab:1: '10000000000000000111111111011111' is not a 32-bit "
              "word\n");
    // A csv's header tells its layout, which must be the one asked for.
    folder.write("packed.csv", "index,i,q,word\r\n0,0.5,-0.25,0x4000E000\r\n");
    folder.write("plain.csv", "index,value,word\r\n0,0.5,0x4000\r\n");
    const struct {
        const char* file;
        std::vector<std::string> options;
        const char* message;
    } headers[] = {
        {"packed.csv", {"--bits", "32"}, "expected the header line index,value,word"},
        {"packed.csv", {"--complex", "interleaved"}, "expected the header line index,value,word"},
        {"plain.csv", {"--complex", "packed"}, "expected the header line index,i,q,word"},
    };
    for (const auto& h : headers) {
        std::vector<std::string> arguments = {"--code", "tc", "--decode", "-i", "csv", h.file};
        arguments.insert(arguments.begin(), h.options.begin(), h.options.end());
        SCOPED_TRACE(Joined(arguments));
        const ProgramResult result = Convert(arguments, folder);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        const std::string header =
            std::string(h.file) == "packed.csv" ? "'index,i,q,word'" : "'index,value,word'";
        EXPECT_EQ(result.err, "veltral-convert: " + std::string(h.file) + ":1: " + h.message +
                                  ", not " + header + "\n");
    }
    folder.write("odd.mem", "4000\nE000\n0CCD\n");
    const ProgramResult odd = Convert(
        {"--code", "tc", "--complex", "interleaved", "--decode", "-i", "memh", "odd.mem"}, folder);
    EXPECT_EQ(odd.exitCode, 1);
    EXPECT_EQ(odd.out, "");
    EXPECT_EQ(odd.err,
              "veltral-convert: odd.mem: 3 words of I/Q pairs: the last, an I, has no Q\n");
}

TEST(ConvertPairs, UsageErrors) {
    TempFolder folder;
    folder.write("iq.dat", kPairs);
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--complex", "packed", "--bits", "33", "iq.dat"},
         "--complex packed needs --bits of 32 or fewer: a pair fills 2N bits"},
        {{"--complex", "packed", "--code", "tc", "-f", "c", "--c-type", "signed", "iq.dat"},
         "--complex packed takes no --c-type signed or --vhdl-type sfixed: a packed word is no "
         "level"},
        {{"--complex", "interleaved", "--value", "0.5"},
         "--complex takes no --value, --all or --response"},
        {{"--complex", "interleaved", "--all", "iq.dat"},
         "--complex takes no --value, --all or --response"},
        {{"--complex", "both", "iq.dat"}, "unknown complex layout 'both'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const ProgramResult result = Convert(c.arguments, folder);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err.substr(0, result.err.find("\nusage: ")),
                  "veltral-convert: " + c.message);
    }
}

}  // namespace
}  // namespace veltral::testing
