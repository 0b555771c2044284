// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The command lines of veltral-convert read in process: what each one asks
// for, and the usage error of each one that is wrong.
#include "convert_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltral::cli {
namespace {

using Args = std::vector<std::string>;
using Job = ConvertOptions::Job;

std::string Joined(const Args& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += argument + " ";
    return text;
}

TEST(ConvertOptions, WhatEachCommandLineAsksFor) {
    struct Case {
        Args arguments;
        Job job;
        WordFormat word;
        MemoryFormat format;
        std::string input;
    };
    const Case cases[] = {
        {{}, Job::ConvertFile, {}, MemoryFormat::Grid, "-"},
        {{"sine.dat"}, Job::ConvertFile, {}, MemoryFormat::Grid, "sine.dat"},
        {{"--bits", "24", "--code", "tc", "-f", "mif", "a"}, Job::ConvertFile,
         {24, 23, WordCode::TwosComplement}, MemoryFormat::Mif, "a"},
        {{"--bits", "8", "--code", "us"}, Job::ConvertFile, {8, 8, WordCode::Unsigned},
         MemoryFormat::Grid, "-"},
        {{"--bits", "64", "--frac", "0"}, Job::ConvertFile, {64, 0, WordCode::SignMagnitude},
         MemoryFormat::Grid, "-"},
        {{"--value", "0.5", "--value", "1"}, Job::Values, {}, MemoryFormat::Grid, "-"},
        {{"--all", "a.dat", "--frac", "auto"}, Job::All, {}, MemoryFormat::Grid, "a.dat"},
        {{"--decode", "-i", "memh", "w.mem"}, Job::DecodeFile, {}, MemoryFormat::Values, "w.mem"},
        {{"--decode", "-i", "ihex", "-f", "grid", "--byte-order", "big"}, Job::DecodeFile, {},
         MemoryFormat::Grid, "-"},
        {{"--decode", "--value", "0x199A"}, Job::DecodeValues, {}, MemoryFormat::Values, "-"},
        {{"--", "-weird"}, Job::ConvertFile, {}, MemoryFormat::Grid, "-weird"},
        {{"-f", "values", "--bits", "4"}, Job::ConvertFile, {4, 3, WordCode::SignMagnitude},
         MemoryFormat::Values, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertOptions(c.arguments);
        ASSERT_EQ(line.kind, CommandLine::Kind::Run) << line.message;
        EXPECT_EQ(line.options.job, c.job);
        EXPECT_EQ(line.options.word.bits, c.word.bits);
        EXPECT_EQ(line.options.word.fractionBits, c.word.fractionBits);
        EXPECT_EQ(line.options.word.code, c.word.code);
        EXPECT_EQ(line.options.format, c.format);
        EXPECT_EQ(line.options.input, c.input);
    }
    const CommandLine all = ParseConvertOptions(
        {"-m", "half-odd", "--overflow", "wrap", "--radix", "dec", "-f", "coe-fir", "-o", "-",
         "--eol", "crlf", "--frac", "auto", "--stats"});
    EXPECT_EQ(all.options.mode, RoundingMode::HalfOdd);
    EXPECT_EQ(all.options.overflow, OverflowMode::Wrap);
    EXPECT_EQ(all.options.radix, Radix::Dec);
    EXPECT_EQ(all.options.output, "");
    EXPECT_TRUE(all.options.eolGiven);
    EXPECT_TRUE(all.options.autoFraction);
    EXPECT_TRUE(all.options.stats);
    const CommandLine q15 =
        ParseConvertOptions({"--code", "tc", "-f", "c", "--c-type", "signed", "--name", "q15"});
    EXPECT_EQ(q15.options.cType, CType::Signed);
    EXPECT_EQ(q15.options.arrayName, "q15");
    EXPECT_EQ(ParseConvertOptions({"--bits", "x", "--help"}).kind, CommandLine::Kind::UsageError);
    EXPECT_EQ(ParseConvertOptions({"--help", "--bits", "x"}).kind, CommandLine::Kind::Help);
    EXPECT_EQ(ParseConvertOptions({"--version"}).kind, CommandLine::Kind::Version);
}

TEST(ConvertOptions, UsageErrors) {
    struct Case {
        Args arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--bits", "1"}, "--bits must be 2 to 64, not '1'"},
        {{"--bits", "65"}, "--bits must be 2 to 64, not '65'"},
        {{"--bits"}, "--bits needs a number"},
        {{"--frac", "16"}, "--frac must be 0 to 15 for 16-bit sign-magnitude words"},
        {{"--frac", "9", "--bits", "8", "--code", "us"}, "--frac must be 0 to 8 for 8-bit unsigned words"},
        {{"--frac", "1.5"}, "--frac must be 0 to N-1 (N for us) or auto, not '1.5'"},
        {{"--code", "u"}, "unknown code 'u'"},
        {{"-m", "half-up"}, "unknown mode 'half-up'"},
        {{"--radix", "oct", "-f", "coe"}, "unknown radix 'oct'"},
        {{"--radix", "dec", "-f", "memh"}, "--radix needs -f coe, coe-fir or mif"},
        {{"--c-type", "signed", "-f", "c"}, "--c-type signed needs --code tc"},
        {{"--c-type", "signed", "--code", "tc", "-f", "hex"}, "--c-type needs -f c"},
        {{"--c-type", "long", "-f", "c"}, "unknown C type 'long'"},
        {{"--name", "x", "-f", "mif"}, "--name needs -f c, vhdl or sv"},
        {{"--name", "int", "-f", "c"}, "--name: 'int' is not a C identifier"},
        {{"--name", "a__b", "-f", "vhdl"}, "--name: 'a__b' is not a VHDL identifier"},
        {{"--name", "logic", "-f", "sv"}, "--name: 'logic' is not a SystemVerilog identifier"},
        {{"--byte-order", "big", "-f", "memh"}, "--byte-order needs -f ihex or -i ihex"},
        {{"-i", "memh"}, "-i needs --decode"},
        {{"--decode"}, "--decode needs -i FORMAT or --value"},
        {{"--decode", "-i", "grid"}, "unknown input format 'grid'"},
        {{"--decode", "-i", "values"}, "unknown input format 'values'"},
        {{"--decode", "-i", "hex", "--stats"}, "--decode takes no --stats, --all or --frac auto"},
        {{"--decode", "-i", "hex", "--frac", "auto"}, "--decode takes no --stats, --all or --frac auto"},
        {{"--decode", "--value", "0x1", "-o", "x"},
         "--decode --value takes no file, -i, format, output or line end"},
        {{"--value", "0.5", "--frac", "auto"}, "--frac auto takes no --value"},
        {{"--value", "0.5", "--stats"}, "--value takes no file, format, output, line end or --stats"},
        {{"--all", "a", "-f", "memh"}, "--all takes no other file, format or output"},
        {{"--all", "-"}, "--all needs a named file"},
        {{"a", "b"}, "more than one input file"},
        {{"--header", "-f", "hex"}, "--header needs -f memh or memb"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertOptions(c.arguments);
        EXPECT_EQ(line.kind, CommandLine::Kind::UsageError);
        EXPECT_EQ(line.message, c.message);
    }
}

}  // namespace
}  // namespace veltral::cli
