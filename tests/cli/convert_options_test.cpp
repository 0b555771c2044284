// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The command lines of veltral-convert read in process: what each one asks
// for, and the usage error of each one that is wrong.
#include "convert_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert_help.h"
#include "convert_option_table.h"

namespace veltral::cli {
namespace {

using Args = std::vector<std::string>;
using Job = ConvertPlan::Job;

// Sets an environment variable of this process for a scope.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    void Set(const char* value) const {
#ifdef _WIN32
        _putenv_s(name_.c_str(), value != nullptr ? value : "");
#else
        if (value != nullptr) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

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
        {{"--bits", "24", "--code", "tc", "-f", "mif", "a"},
         Job::ConvertFile,
         {24, 23, WordCode::TwosComplement},
         MemoryFormat::Mif,
         "a"},
        {{"--bits", "8", "--code", "us"},
         Job::ConvertFile,
         {8, 8, WordCode::Unsigned},
         MemoryFormat::Grid,
         "-"},
        {{"--bits", "64", "--frac", "0"},
         Job::ConvertFile,
         {64, 0, WordCode::SignMagnitude},
         MemoryFormat::Grid,
         "-"},
        {{"--frac", "17", "--code", "tc"},
         Job::ConvertFile,
         {16, 17, WordCode::TwosComplement},
         MemoryFormat::Grid,
         "-"},
        {{"--bits", "8", "--frac", "-64", "--code", "us"},
         Job::ConvertFile,
         {8, -64, WordCode::Unsigned},
         MemoryFormat::Grid,
         "-"},
        {{"--frac", "128", "--bits", "2"},
         Job::ConvertFile,
         {2, 128, WordCode::SignMagnitude},
         MemoryFormat::Grid,
         "-"},
        {{"--frac=-3", "--code", "tc"},
         Job::ConvertFile,
         {16, -3, WordCode::TwosComplement},
         MemoryFormat::Grid,
         "-"},
        {{"--value", "0.5", "--value", "1"}, Job::Values, {}, MemoryFormat::Grid, "-"},
        {{"--all", "a.dat", "--frac", "auto"}, Job::All, {}, MemoryFormat::Grid, "a.dat"},
        {{"--decode", "-i", "memh", "w.mem"}, Job::DecodeFile, {}, MemoryFormat::Values, "w.mem"},
        {{"--decode", "-i", "ihex", "-f", "grid", "--byte-order", "big"},
         Job::DecodeFile,
         {},
         MemoryFormat::Grid,
         "-"},
        {{"--decode", "--value", "0x199A"}, Job::DecodeValues, {}, MemoryFormat::Values, "-"},
        {{"--", "-weird"}, Job::ConvertFile, {}, MemoryFormat::Grid, "-weird"},
        {{"-f", "values", "--bits", "4"},
         Job::ConvertFile,
         {4, 3, WordCode::SignMagnitude},
         MemoryFormat::Values,
         "-"},
        {{"--response", "1024", "--bits", "12", "taps.dat"},
         Job::Response,
         {12, 11, WordCode::SignMagnitude},
         MemoryFormat::Grid,
         "taps.dat"},
        {{"--response=16", "--frac", "auto", "-o", "r.txt"},
         Job::Response,
         {},
         MemoryFormat::Grid,
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertOptions(c.arguments);
        ASSERT_EQ(line.kind, CommandLine::Kind::Run) << line.message;
        EXPECT_EQ(line.plan.job, c.job);
        EXPECT_EQ(line.plan.word.bits, c.word.bits);
        EXPECT_EQ(line.plan.word.fractionBits, c.word.fractionBits);
        EXPECT_EQ(line.plan.word.code, c.word.code);
        EXPECT_EQ(line.plan.output.layout.format, c.format);
        EXPECT_EQ(line.plan.output.layout.word, line.plan.word);
        EXPECT_EQ(line.plan.input, c.input);
    }
    const CommandLine all = ParseConvertOptions(
        {"-m", "half-odd", "--overflow", "wrap", "--radix", "dec", "-f", "coe-fir", "-o", "-",
         "--eol", "crlf", "--frac", "auto", "--stats"});
    EXPECT_EQ(all.plan.mode, RoundingMode::HalfOdd);
    EXPECT_EQ(all.plan.overflow, OverflowMode::Wrap);
    EXPECT_EQ(all.plan.output.layout.radix, Radix::Dec);
    EXPECT_EQ(all.plan.output.file, "");
    EXPECT_EQ(all.plan.output.layout.eol, LineEnd::CrLf);  // coe-fir's own is LF
    EXPECT_TRUE(all.plan.chooseFraction);
    EXPECT_TRUE(all.plan.stats);
    // The response's lines end as the values' do: LF unless told.
    const CommandLine response = ParseConvertOptions({"--response", "16", "x"});
    EXPECT_EQ(response.plan.responsePoints, 16u);
    EXPECT_EQ(response.plan.output.layout.eol, LineEnd::Lf);
    EXPECT_EQ(ParseConvertOptions({"--response", "16", "--eol", "crlf"}).plan.output.layout.eol,
              LineEnd::CrLf);
    const CommandLine q15 =
        ParseConvertOptions({"--code", "tc", "-f", "c", "--c-type", "signed", "--name", "q15"});
    EXPECT_EQ(q15.plan.output.layout.cType, CType::Signed);
    EXPECT_EQ(q15.plan.output.layout.arrayName, "q15");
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
        {{"--frac", "129"}, "--frac must be -64 to 128 or auto, not '129'"},
        {{"--frac", "-65", "--bits", "8", "--code", "us"},
         "--frac must be -64 to 128 or auto, not '-65'"},
        {{"--frac", "1.5"}, "--frac must be -64 to 128 or auto, not '1.5'"},
        {{"--code", "u"}, "unknown code 'u'"},
        {{"-m", "half-up"}, "unknown mode 'half-up'"},
        {{"--radix", "oct", "-f", "coe"}, "unknown radix 'oct'"},
        {{"--radix", "dec", "-f", "memh"}, "--radix needs -f coe, coe-fir or mif"},
        {{"--c-type", "signed", "-f", "c"}, "--c-type signed needs --code tc"},
        {{"--c-type", "signed", "--code", "tc", "-f", "hex"}, "--c-type needs -f c or npy"},
        {{"--c-type", "signed", "--bits", "64", "--code", "us", "-f", "npy"},
         "--c-type signed: the levels of 64-bit unsigned words fit no signed type"},
        {{"--vhdl-type", "sfixed", "-f", "vhdl"}, "--vhdl-type sfixed needs --code tc"},
        {{"--vhdl-type", "sfixed", "--code", "tc", "-f", "sv"}, "--vhdl-type needs -f vhdl"},
        {{"--vhdl-type", "fixed", "-f", "vhdl"}, "unknown VHDL type 'fixed'"},
        {{"--eol", "lf", "-f", "npy"}, "--eol takes no -f npy: it has no lines"},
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
        {{"--decode", "-i", "hex", "--frac", "auto"},
         "--decode takes no --stats, --all or --frac auto"},
        {{"--decode", "--value", "0x1", "-o", "x"},
         "--decode --value takes no file, -i, format, output or line end"},
        {{"--value", "0.5", "--frac", "auto"}, "--frac auto takes no --value"},
        {{"--value", "0.5", "--stats"},
         "--value takes no file, format, output, line end or --stats"},
        {{"--all", "a", "-f", "memh"}, "--all takes no other file, format or output"},
        {{"--all", "-"}, "--all needs a named file"},
        {{"a", "b"}, "more than one input file"},
        {{"--header", "-f", "hex"}, "--header needs -f memh or memb"},
        {{"--response", "15"}, "--response must be 16 to 1048576, not '15'"},
        {{"--response", "1048577"}, "--response must be 16 to 1048576, not '1048577'"},
        {{"--response", "-16"}, "--response must be 16 to 1048576, not '-16'"},
        {{"--response", "1e3"}, "--response must be 16 to 1048576, not '1e3'"},
        {{"--response"}, "--response needs a number of points"},
        {{"--response", "16", "-f", "hex"}, "--response takes no --value, --all or format"},
        {{"--response", "16", "--value", "0.5"}, "--response takes no --value, --all or format"},
        {{"--response", "16", "--all", "a"}, "--response takes no --value, --all or format"},
        {{"--response", "16", "--decode", "-i", "hex"}, "--response takes no --decode"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertOptions(c.arguments);
        EXPECT_EQ(line.kind, CommandLine::Kind::UsageError);
        EXPECT_EQ(line.message, c.message);
    }
}

// The forms getopt_long defines, each against the plain "--name value".
TEST(ConvertOptions, GnuForms) {
    struct Case {
        Args arguments;
        Args plain;
    };
    const Case cases[] = {
        {{"--bits=18", "--format=memh"}, {"--bits", "18", "-f", "memh"}},
        {{"-fmemh", "-mtrunc"}, {"-f", "memh", "-m", "trunc"}},
        {{"--bit", "12", "--fo", "c", "--na=taps"}, {"--bits", "12", "-f", "c", "--name", "taps"}},
        {{"--cod=tc", "--ov", "wrap"}, {"--code", "tc", "--overflow", "wrap"}},
        {{"a.dat", "--bits", "8", "-f", "hex"}, {"--bits", "8", "-f", "hex", "a.dat"}},
        {{"-qj4", "a.dat"}, {"--quiet", "--threads", "4", "a.dat"}},
        {{"-qfmemh"}, {"-q", "-f", "memh"}},
        {{"-j", "3", "-", "-m", "floor"}, {"--threads=3", "-m", "floor", "-"}},
        {{"--output=-", "-o-"}, {"-o", "-"}},
        {{"--value=-0.5", "--value", "-1"}, {"--value", "-0.5", "--value", "-1"}},
        {{"-f", "-weird"}, {"--format", "-weird"}},  // an argument may begin with "-"
        {{"--dec", "-imemh", "w.mem"}, {"--decode", "--input-format", "memh", "w.mem"}},
        {{"--frac=auto", "--st", "x"}, {"--frac", "auto", "--stats", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertOptions(c.arguments);
        const CommandLine plain = ParseConvertOptions(c.plain);
        ASSERT_EQ(line.kind, plain.kind) << line.message;
        EXPECT_EQ(line.message, plain.message);
        const ConvertPlan& a = line.plan;
        const ConvertPlan& b = plain.plan;
        EXPECT_EQ(a.job, b.job);
        EXPECT_EQ(a.input, b.input);
        EXPECT_EQ(a.word, b.word);
        EXPECT_EQ(a.mode, b.mode);
        EXPECT_EQ(a.overflow, b.overflow);
        EXPECT_EQ(a.output.file, b.output.file);
        EXPECT_EQ(a.output.layout.format, b.output.layout.format);
        EXPECT_EQ(a.output.layout.arrayName, b.output.layout.arrayName);
        EXPECT_EQ(a.inputFormat, b.inputFormat);
        EXPECT_EQ(a.engine.threads, b.engine.threads);
        EXPECT_EQ(a.quiet, b.quiet);
        EXPECT_EQ(a.stats, b.stats);
        EXPECT_EQ(a.chooseFraction, b.chooseFraction);
        EXPECT_EQ(a.values, b.values);
    }
    // What the forms above mean, told once.
    const ConvertPlan joined = ParseConvertOptions({"-qj4", "-fmemh", "--bits=12", "a.dat"}).plan;
    EXPECT_TRUE(joined.quiet);
    EXPECT_EQ(joined.engine.threads, 4);
    EXPECT_EQ(joined.output.layout.format, MemoryFormat::Memh);
    EXPECT_EQ(joined.word.bits, 12);
    EXPECT_EQ(joined.input, "a.dat");
    EXPECT_EQ(ParseConvertOptions({"--", "--bits"}).plan.input, "--bits");
    EXPECT_EQ(ParseConvertOptions({"-f", "-weird"}).message, "unknown format '-weird'");
}

TEST(ConvertOptions, GnuFormsThatAreWrong) {
    struct Case {
        Args arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--c", "tc"}, "ambiguous option '--c': --code, --complex, --c-type or --chunk-size"},
        {{"--b=8"}, "ambiguous option '--b': --bits or --byte-order"},
        {{"a.dat", "--o", "x"}, "ambiguous option '--o': --overflow or --output"},
        {{"--frob=3"}, "unknown option '--frob'"},
        {{"--=3"}, "unknown option '--'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-qx", "a.dat"}, "unknown option '-x'"},
        {{"--help=yes"}, "--help takes no argument"},
        {{"--deco=1"}, "--decode takes no argument"},
        {{"--bi"}, "--bits needs a number"},
        {{"-qf"}, "-f needs a format"},
        {{"--format"}, "-f needs a format"},
        {{"--name=", "-f", "c"}, "--name needs a name"},
        {{"-o", ""}, "-o needs a file name"},
        {{"--bits=1"}, "--bits must be 2 to 64, not '1'"},
        {{"-j0"}, "-j must be 1 to 64, not '0'"},
        {{"a", "--", "b"}, "more than one input file"},
        // The first fault wins, whatever follows.
        {{"--frob", "--help"}, "unknown option '--frob'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const CommandLine line = ParseConvertOptions(c.arguments);
        EXPECT_EQ(line.kind, CommandLine::Kind::UsageError);
        EXPECT_EQ(line.message, c.message);
    }
    EXPECT_EQ(ParseConvertOptions({"-V", "--frob"}).kind, CommandLine::Kind::Version);
    EXPECT_EQ(ParseConvertOptions({"a", "-h", "b", "c"}).kind, CommandLine::Kind::Help);
}

// getopt_long keeps its state between calls: a parse that stopped inside a
// group of short options (with "q" still to read), or after "--", must
// leave nothing to the next.
TEST(ConvertOptions, EachParseStartsAfresh) {
    EXPECT_EQ(ParseConvertOptions({"-xq", "a", "b"}).message, "unknown option '-x'");
    const CommandLine second = ParseConvertOptions({"-fmemh"});
    EXPECT_EQ(second.plan.output.layout.format, MemoryFormat::Memh);
    EXPECT_FALSE(second.plan.quiet);
    EXPECT_EQ(ParseConvertOptions({"--", "-f"}).plan.input, "-f");
    const CommandLine fourth = ParseConvertOptions({"-mfloor", "-j2", "c"});
    EXPECT_EQ(fourth.plan.mode, RoundingMode::Floor);
    EXPECT_EQ(fourth.plan.engine.threads, 2);
    EXPECT_EQ(fourth.plan.input, "c");
}

// Operands stay where the options put them even when POSIXLY_CORRECT asks
// getopt_long to stop at the first one.
TEST(ConvertOptions, OptionsAfterTheFileEvenWhenPosixlyCorrect) {
    ScopedEnvironment posixly("POSIXLY_CORRECT", "1");
    const CommandLine line = ParseConvertOptions({"a.dat", "-f", "hex", "--bits=12"});
    ASSERT_EQ(line.kind, CommandLine::Kind::Run) << line.message;
    EXPECT_EQ(line.plan.input, "a.dat");
    EXPECT_EQ(line.plan.output.layout.format, MemoryFormat::Hex);
    EXPECT_EQ(line.plan.word.bits, 12);
}

// The plan holds each file's layout, made once: the result files' CR LF
// unless --eol, where words wait, and the engine for typed input.
TEST(ConvertPlan, EachFileWithItsLayout) {
    const ConvertPlan all = ParseConvertOptions({"--all", "d/w.dat", "-m", "trunc"}).plan;
    ASSERT_EQ(all.resultFiles.size(), 3u);
    const std::pair<const char*, MemoryFormat> files[] = {{"d/w-hex.dat", MemoryFormat::Hex},
                                                          {"d/w-bin.dat", MemoryFormat::Bin},
                                                          {"d/w-tab.dat", MemoryFormat::Table}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(all.resultFiles[i].file, files[i].first);
        EXPECT_EQ(all.resultFiles[i].layout.format, files[i].second);
        EXPECT_EQ(all.resultFiles[i].layout.eol, LineEnd::CrLf);
        EXPECT_EQ(all.resultFiles[i].layout.mode, RoundingMode::Trunc);
    }
    const ConvertPlan lf = ParseConvertOptions({"--all", "w.dat", "--eol", "lf"}).plan;
    for (const OutputPlan& file : lf.resultFiles) EXPECT_EQ(file.layout.eol, LineEnd::Lf);

    ConvertPlan chosen =
        ParseConvertOptions({"--all", "w.dat", "--frac", "auto", "--bits", "12"}).plan;
    chosen.useFractionBits(3);
    EXPECT_EQ(chosen.word.fractionBits, 3);
    EXPECT_EQ(chosen.output.layout.word.fractionBits, 3);
    for (const OutputPlan& file : chosen.resultFiles) EXPECT_EQ(file.layout.word, chosen.word);

    const ConvertPlan toFile = ParseConvertOptions({"-f", "c", "-o", "out/x.h", "in.dat"}).plan;
    EXPECT_EQ(toFile.output.file, "out/x.h");
    EXPECT_EQ(toFile.output.layout.arrayName, "in");
    EXPECT_EQ(toFile.spoolFolder, "out");
    EXPECT_FALSE(toFile.output.holdUntilAllFit);
    EXPECT_TRUE(
        ParseConvertOptions({"--overflow", "error", "-f", "memh"}).plan.output.holdUntilAllFit);
    EXPECT_FALSE(ParseConvertOptions({"--overflow", "error", "-o", "x", "-f", "memh"})
                     .plan.output.holdUntilAllFit);
    EXPECT_FALSE(ParseConvertOptions({"--decode", "-i", "hex", "--overflow", "error"})
                     .plan.output.holdUntilAllFit);

    // Typed input (standard input at a terminal) is converted on one thread.
    EXPECT_EQ(ParseConvertOptions({"-j", "4"}, {true, false}).plan.engine.threads, 1);
    EXPECT_EQ(ParseConvertOptions({"-j", "4", "a.dat"}, {true, false}).plan.engine.threads, 4);
    EXPECT_EQ(ParseConvertOptions({"-j", "4"}, {false, true}).plan.engine.threads, 4);
    EXPECT_TRUE(ParseConvertOptions({}, {false, true}).plan.progress);
    EXPECT_FALSE(ParseConvertOptions({}, {true, false}).plan.progress);
}

}  // namespace
}  // namespace veltral::cli
