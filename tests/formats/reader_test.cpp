// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Each memory file written by veltral-convert, read back by the program that
// reads such files for real: Icarus Verilog's $readmemh/$readmemb, the C
// compiler, srecord's srec_cat, GHDL for the VHDL package and Verilator for
// the SystemVerilog one (Icarus Verilog 11 cannot parse an unpacked
// localparam array in a package). A test whose reader is not installed is
// skipped (scripts/install-deps installs them all).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "convert_tool.h"
#include "words/word_format.h"
#include "words/word_value.h"

namespace veltral::testing {
namespace {

// The full path of `name` on PATH, or "" when it is not installed.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

#define REQUIRE_PROGRAM(variable, name)             \
    const std::string variable = FindProgram(name); \
    if (variable.empty()) GTEST_SKIP() << name << " is not installed"

struct Word {
    int bits;
    int frac;
    WordCode code;
    const char* codeName;
};

std::vector<std::string> WordArguments(const Word& word) {
    return {"--bits",     std::to_string(word.bits), "--frac", std::to_string(word.frac), "--code",
            word.codeName};
}

// `count` samples across and a little beyond the range, with both ends and 0.
std::vector<double> Samples(std::size_t count) {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.999999, -0.999999, 1e9, -1e9};
    for (std::size_t i = values.size(); i < count; ++i) {
        values.push_back(1.1 * std::sin(0.37 * static_cast<double>(i)) *
                         std::exp(-0.001 * static_cast<double>(i % 5000)));
    }
    values.resize(count);
    return values;
}

std::string SampleText(const std::vector<double>& values) {
    std::string text;
    for (double v : values) {
        char line[40];
        std::snprintf(line, sizeof line, "%.17g\n", v);
        text += line;
    }
    return text;
}

std::vector<std::uint64_t> ExpectedWords(const Word& word, const std::vector<double>& values) {
    const Quantizer quantize({word.bits, word.frac, word.code}, RoundingMode::Round,
                             OverflowMode::Saturate);
    std::vector<std::uint64_t> words;
    for (double v : values) words.push_back(quantize(v).word);
    return words;
}

std::string DecimalLines(const std::vector<std::uint64_t>& words) {
    std::string text;
    for (std::uint64_t w : words) text += std::to_string(w) + "\n";
    return text;
}

// The bytes of the words, ceil(N/8) each, in the given order.
std::string WordBytes(const std::vector<std::uint64_t>& words, int bits, bool littleEndian) {
    const int size = (bits + 7) / 8;
    std::string bytes;
    for (std::uint64_t w : words) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (littleEndian ? i : size - 1 - i);
            bytes += static_cast<char>((w >> shift) & 0xFF);
        }
    }
    return bytes;
}

// Writes the sample file and converts it with `arguments` into `output`.
void ConvertInto(const TempFolder& folder, const std::vector<double>& values,
                 std::vector<std::string> arguments, const std::string& output) {
    folder.write("samples.dat", SampleText(values));
    arguments.insert(arguments.end(), {"-o", output, "samples.dat"});
    const ProgramResult result = Convert(arguments, folder);
    ASSERT_EQ(result.exitCode, 0) << result.err;
}

void RunOk(const std::string& program, const std::vector<std::string>& arguments,
           const TempFolder& folder, ProgramResult& result) {
    result = RunProgram(program, arguments, folder.path());
    ASSERT_EQ(result.exitCode, 0) << program << ": " << result.err << result.out;
}

// The C compiler on PATH ("cc", else "gcc"), or "".
std::string CCompiler() {
    const std::string cc = FindProgram("cc");
    return cc.empty() ? FindProgram("gcc") : cc;
}

// Builds `source` as main.c in `folder` strictly (C99, every warning an
// error) and runs it.
void BuildAndRunC(const std::string& compiler, const TempFolder& folder, const std::string& source,
                  ProgramResult& result) {
    folder.write("main.c", source);
    RunOk(compiler,
          {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-o", "main", "main.c"}, folder,
          result);
    if (result.exitCode == 0) RunOk(folder.file("main"), {}, folder, result);
}

const Word kWords[] = {
    {5, 4, WordCode::TwosComplement, "tc"},  {12, 11, WordCode::TwosComplement, "tc"},
    {16, 15, WordCode::SignMagnitude, "sm"}, {24, 20, WordCode::OffsetBinary, "ob"},
    {32, 31, WordCode::SignMagnitude, "sm"}, {40, 38, WordCode::TwosComplement, "tc"},
    {64, 62, WordCode::TwosComplement, "tc"}, {64, 64, WordCode::Unsigned, "us"},
    {18, 17, WordCode::TwosComplement, "tc"},
};

// The first word, the first negative one (the second when none is) and the
// last: the ones the HDL testbenches check.
std::vector<std::size_t> CheckedWords(const std::vector<double>& values) {
    std::size_t negative = 1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 0) {
            negative = i;
            break;
        }
    }
    return {0, negative, values.size() - 1};
}

std::string HexWord(std::uint64_t word, int bits) {
    std::string text;
    for (int shift = 4 * ((bits + 3) / 4 - 1); shift >= 0; shift -= 4) {
        text += "0123456789ABCDEF"[(word >> shift) & 0xF];
    }
    return text;
}

// A testbench that loads words.mem with `load` ($readmemh or $readmemb)
// into a memory of the word's width and prints each word: the words of the
// values, and nothing on standard error.
void ExpectIcarusVerilogReads(const std::string& iverilog, const std::string& vvp,
                              const TempFolder& folder, const std::string& load,
                              const Word& word, const std::vector<double>& values) {
    folder.write("tb.v", "module tb;\n  reg [" + std::to_string(word.bits - 1) + ":0] mem [0:" +
                             std::to_string(values.size() - 1) +
                             "];\n  integer i;\n  initial begin\n    " + load +
                             "(\"words.mem\", mem);\n    for (i = 0; i < " +
                             std::to_string(values.size()) +
                             "; i = i + 1) $display(\"%0d\", mem[i]);\n"
                             "    $finish;\n  end\nendmodule\n");
    ProgramResult result;
    RunOk(iverilog, {"-o", "tb.vvp", "tb.v"}, folder, result);
    RunOk(vvp, {"-n", "tb.vvp"}, folder, result);
    EXPECT_EQ(result.out, DecimalLines(ExpectedWords(word, values)));
    EXPECT_EQ(result.err, "");
}

TEST(Readers, IcarusVerilogReadsMemhAndMemb) {
    REQUIRE_PROGRAM(iverilog, "iverilog");
    REQUIRE_PROGRAM(vvp, "vvp");
    const std::vector<double> values = Samples(300);
    for (const Word& word : kWords) {
        for (const char* format : {"memh", "memb"}) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(word.bits) + " " +
                         word.codeName);
            TempFolder folder;
            std::vector<std::string> arguments = WordArguments(word);
            arguments.insert(arguments.end(), {"-f", format, "--header"});
            ConvertInto(folder, values, arguments, "words.mem");
            const std::string load = std::string(format) == "memh" ? "$readmemh" : "$readmemb";
            ExpectIcarusVerilogReads(iverilog, vvp, folder, load, word, values);
        }
    }
}

TEST(Readers, CCompilerBuildsTheHeader) {
    const std::string compiler = CCompiler();
    if (compiler.empty()) GTEST_SKIP() << "no C compiler";
    const std::vector<double> values = Samples(21);
    for (const Word& word : kWords) {
        SCOPED_TRACE(std::to_string(word.bits) + " " + word.codeName);
        TempFolder folder;
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "c", "--name", "taps"});
        ConvertInto(folder, values, arguments, "taps.h");
        ProgramResult result;
        BuildAndRunC(compiler, folder,
                     "#include <stdio.h>\n"
                     "#include \"taps.h\"\n"
                     "#include \"taps.h\"\n"  // the include guard holds
                     "int main(void) {\n"
                     "    size_t i;\n"
                     "    printf(\"%u\\n\", (unsigned)sizeof taps[0]);\n"
                     "    for (i = 0; i < sizeof taps / sizeof taps[0]; ++i)\n"
                     "        printf(\"%llu\\n\", (unsigned long long)taps[i]);\n"
                     "    return 0;\n"
                     "}\n",
                     result);
        const int size = word.bits <= 8 ? 1 : word.bits <= 16 ? 2 : word.bits <= 32 ? 4 : 8;
        EXPECT_EQ(result.out,
                  std::to_string(size) + "\n" + DecimalLines(ExpectedWords(word, values)));
    }
}

TEST(Readers, SrecCatReadsIntelHex) {
    REQUIRE_PROGRAM(srecCat, "srec_cat");
    struct Case {
        Word word;
        std::size_t count;
        bool littleEndian;
    };
    const Case cases[] = {
        {kWords[2], 301, true},    {kWords[1], 17, true},
        {kWords[3], 40000, false},  // 120000 bytes: past 64 KiB
        {kWords[4], 33000, true},   // 132000 bytes: into the third 64 KiB block
        {kWords[0], 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.word.bits) + " bits, " + std::to_string(c.count) + " words");
        TempFolder folder;
        const std::vector<double> values = Samples(c.count);
        std::vector<std::string> arguments = WordArguments(c.word);
        arguments.insert(arguments.end(),
                         {"-f", "ihex", "--byte-order", c.littleEndian ? "little" : "big"});
        ConvertInto(folder, values, arguments, "words.hex");
        ProgramResult result;
        RunOk(srecCat, {"words.hex", "-Intel", "-o", "words.bin", "-Binary"}, folder, result);
        EXPECT_TRUE(ReadBytes(folder.file("words.bin")) ==
                    WordBytes(ExpectedWords(c.word, values), c.word.bits, c.littleEndian))
            << "the bytes differ";
    }
}

// srec_cat lays a MIF's words down in bytes (the manual says most significant
// first, version 1.64 puts the least significant first): either order of the
// right words is accepted.
TEST(Readers, SrecCatReadsMif) {
    REQUIRE_PROGRAM(srecCat, "srec_cat");
    const Word words[] = {{8, 7, WordCode::TwosComplement, "tc"}, kWords[2], kWords[3], kWords[4]};
    for (const Word& word : words) {
        SCOPED_TRACE(std::to_string(word.bits) + " " + word.codeName);
        TempFolder folder;
        const std::vector<double> values = Samples(300);
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "mif"});
        ConvertInto(folder, values, arguments, "words.mif");
        ProgramResult result;
        RunOk(srecCat, {"words.mif", "-Memory_Initialization_File", "-o", "words.bin", "-Binary"},
              folder, result);
        const std::string bytes = ReadBytes(folder.file("words.bin"));
        const std::vector<std::uint64_t> expected = ExpectedWords(word, values);
        EXPECT_TRUE(bytes == WordBytes(expected, word.bits, true) ||
                    bytes == WordBytes(expected, word.bits, false))
            << "the bytes differ";
    }
}

// The signed C table (intW_t, decimal literals) of two's-complement words.
TEST(Readers, CCompilerBuildsTheSignedTable) {
    const std::string compiler = CCompiler();
    if (compiler.empty()) GTEST_SKIP() << "no C compiler";
    const std::vector<double> values = Samples(21);
    for (const Word& word : kWords) {
        if (word.code != WordCode::TwosComplement) continue;
        SCOPED_TRACE(word.bits);
        TempFolder folder;
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "c", "--c-type", "signed", "--name", "q"});
        ConvertInto(folder, values, arguments, "q.h");
        ProgramResult result;
        BuildAndRunC(compiler, folder,
                     "#include <stdio.h>\n"
                     "#include \"q.h\"\n"
                     "int main(void) {\n"
                     "    size_t i;\n"
                     "    for (i = 0; i < sizeof q / sizeof q[0]; ++i)\n"
                     "        printf(\"%lld %d\\n\", (long long)q[i], q[i] < 0);\n"
                     "    return 0;\n"
                     "}\n",
                     result);
        const Quantizer quantize({word.bits, word.frac, word.code}, RoundingMode::Round,
                                 OverflowMode::Saturate);
        std::string expected;
        for (double v : values) {
            const Level level = quantize(v).level;
            if (level.negative) expected += '-';
            expected += std::to_string(level.magnitude);
            expected += level.negative ? " 1\n" : " 0\n";
        }
        EXPECT_EQ(result.out, expected);
    }
}

// GHDL analyses the package with a testbench that asserts the first, a
// negative and the last word.
TEST(Readers, GhdlReadsTheVhdlPackage) {
    REQUIRE_PROGRAM(ghdl, "ghdl");
    const std::vector<double> values = Samples(40);
    for (const Word& word : kWords) {
        SCOPED_TRACE(std::to_string(word.bits) + " " + word.codeName);
        TempFolder folder;
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "vhdl", "--name", "taps"});
        ConvertInto(folder, values, arguments, "taps.vhd");
        const std::vector<std::uint64_t> words = ExpectedWords(word, values);
        std::string checks;
        for (const std::size_t i : CheckedWords(values)) {
            std::string bits;
            for (int b = word.bits - 1; b >= 0; --b) bits += ((words[i] >> b) & 1) != 0 ? '1' : '0';
            checks += "    assert taps(" + std::to_string(i) + ") = \"" + bits +
                      "\" report \"word " + std::to_string(i) + "\" severity failure;\n";
        }
        folder.write("tb.vhd",
                     "library ieee;\n"
                     "use ieee.std_logic_1164.all;\n"
                     "use work.taps_pkg.all;\n"
                     "entity tb is\n"
                     "end entity;\n"
                     "architecture check of tb is\n"
                     "begin\n"
                     "  process\n"
                     "  begin\n"
                     "    assert taps'length = " + std::to_string(values.size()) +
                     " severity failure;\n" + checks +
                     "    report \"checked\";\n"
                     "    wait;\n"
                     "  end process;\n"
                     "end architecture;\n");
        ProgramResult result;
        RunOk(ghdl, {"-a", "--std=08", "taps.vhd", "tb.vhd"}, folder, result);
        RunOk(ghdl, {"-e", "--std=08", "tb"}, folder, result);
        RunOk(ghdl, {"-r", "--std=08", "tb"}, folder, result);
        EXPECT_NE(result.out.find("checked"), std::string::npos) << result.out;
    }
}

// Verilator builds one testbench over a package of each word (one build,
// since each takes seconds), which stops on the first word that differs.
TEST(Readers, VerilatorReadsTheSystemVerilogPackages) {
    REQUIRE_PROGRAM(verilator, "verilator");
    const std::vector<double> values = Samples(40);
    TempFolder folder;
    std::vector<std::string> sources;
    std::string checks;
    int n = 0;
    for (const Word& word : kWords) {
        const std::string name = "taps" + std::to_string(n++);
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "sv", "--name", name});
        folder.write("samples.dat", SampleText(values));
        arguments.insert(arguments.end(), {"-o", name + ".sv", "samples.dat"});
        const ProgramResult converted = Convert(arguments, folder);
        ASSERT_EQ(converted.exitCode, 0) << converted.err;
        sources.push_back(name + ".sv");
        const std::vector<std::uint64_t> words = ExpectedWords(word, values);
        for (const std::size_t i : CheckedWords(values)) {
            checks += "    if (" + name + "_pkg::" + name + "[" + std::to_string(i) + "] !== " +
                      std::to_string(word.bits) + "'h" + HexWord(words[i], word.bits) +
                      ") $fatal(1, \"" + name + " word " + std::to_string(i) + "\");\n";
        }
        checks += "    if ($size(" + name + "_pkg::" + name + ") != " +
                  std::to_string(values.size()) + ") $fatal(1, \"" + name + " size\");\n";
    }
    folder.write("tb.sv",
                 "module tb;\n"
                 "  initial begin\n" + checks +
                 "    $display(\"checked\");\n"
                 "    $finish;\n"
                 "  end\n"
                 "endmodule\n");
    std::vector<std::string> arguments = {"--binary", "-j", "2", "--top-module", "tb",
                                          "-Mdir", "obj"};
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    arguments.push_back("tb.sv");
    ProgramResult result;
    RunOk(verilator, arguments, folder, result);
    RunOk(folder.file("obj/Vtb"), {}, folder, result);
    EXPECT_NE(result.out.find("checked"), std::string::npos) << result.out;
}

// quartus-hex, record by record: srec_cat reads each data record (with the
// address offset record in force before it) at the word's index, so that a
// file of that record alone lays down the word's bytes there, most
// significant first; the whole file it reads too, its checksums and end
// record, each word's first byte landing at its index (srec_cat's bytes
// count addresses, so a later word overwrites the rest of the one before).
// Words of 8 bits fill a byte each: srec_cat gives them all.
TEST(Readers, SrecCatReadsQuartusHex) {
    REQUIRE_PROGRAM(srecCat, "srec_cat");
    const Word bytes{8, 7, WordCode::TwosComplement, "tc"};
    const Word cases[] = {bytes, kWords[1], kWords[2], kWords[3], kWords[6]};
    for (const Word& word : cases) {
        SCOPED_TRACE(std::to_string(word.bits) + " " + word.codeName);
        TempFolder folder;
        const std::size_t count = word.bits == 8 ? 70000 : 300;  // 70000: past 65536 words
        const std::vector<double> values = Samples(count);
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "quartus-hex"});
        ConvertInto(folder, values, arguments, "words.hex");
        const std::vector<std::uint64_t> words = ExpectedWords(word, values);
        const std::string all = WordBytes(words, word.bits, false);
        ProgramResult result;
        RunOk(srecCat,
              {"words.hex", "-Intel", "-contradictory-bytes=ignore", "-o", "words.bin", "-Binary"},
              folder, result);
        const std::string read = ReadBytes(folder.file("words.bin"));
        const std::size_t size = static_cast<std::size_t>((word.bits + 7) / 8);
        ASSERT_EQ(read.size(), count - 1 + size);
        for (std::size_t i = 0; i + 1 < count; ++i) {
            ASSERT_EQ(read[i], all[i * size]) << "the first byte of word " << i;
        }
        EXPECT_EQ(read.substr(count - 1), all.substr((count - 1) * size)) << "the last word";
        if (word.bits == 8) continue;
        // Each record alone, after the offset record in force (none here).
        std::istringstream lines(ReadBytes(folder.file("words.hex")));
        std::string line;
        for (std::size_t i = 0; std::getline(lines, line) && i < 40; ++i) {
            folder.write("one.hex", line + "\n:00000001FF\n");
            RunOk(srecCat,
                  {"one.hex", "-Intel", "-offset", std::to_string(-static_cast<long>(i)), "-o",
                   "one.bin", "-Binary"},
                  folder, result);
            EXPECT_EQ(ReadBytes(folder.file("one.bin")), all.substr(i * size, size))
                << "word " << i;
        }
    }
}

// Icarus Verilog's $readmemh reads the address line and the words.
TEST(Readers, IcarusVerilogReadsXilinxMem) {
    REQUIRE_PROGRAM(iverilog, "iverilog");
    REQUIRE_PROGRAM(vvp, "vvp");
    const std::vector<double> values = Samples(200);
    for (const Word& word : kWords) {
        SCOPED_TRACE(std::to_string(word.bits) + " " + word.codeName);
        TempFolder folder;
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "xilinx-mem"});
        ConvertInto(folder, values, arguments, "words.mem");
        ExpectIcarusVerilogReads(iverilog, vvp, folder, "$readmemh", word, values);
    }
}

// Packed I/Q pairs are words of 2N bits to their readers: Icarus Verilog's
// $readmemh and $readmemb into a memory of 2N bits, and the C compiler's
// array, each hold I in the upper N bits and Q in the lower.
TEST(Readers, PackedPairsAreWordsOfTwiceTheBits) {
    REQUIRE_PROGRAM(iverilog, "iverilog");
    REQUIRE_PROGRAM(vvp, "vvp");
    const std::string compiler = CCompiler();
    const std::vector<double> values = Samples(300);
    std::string pairs;  // a pair a line, as engineers keep them (C's array "pairs")
    for (std::size_t i = 0; i < values.size(); i += 2) {
        char line[80];
        std::snprintf(line, sizeof line, "%.17g %.17g\n", values[i], values[i + 1]);
        pairs += line;
    }
    const std::size_t count = values.size() / 2;
    const Word words[] = {kWords[0], kWords[1], kWords[2], kWords[3], kWords[4], kWords[8]};
    for (const Word& word : words) {
        const std::vector<std::uint64_t> elements = ExpectedWords(word, values);
        std::string expected;  // "I Q" a pair
        for (std::size_t i = 0; i < elements.size(); i += 2) {
            expected += std::to_string(elements[i]) + " " + std::to_string(elements[i + 1]) + "\n";
        }
        const std::string n = std::to_string(word.bits);
        for (const std::string format : {"memh", "memb", "xilinx-mem", "c"}) {
            SCOPED_TRACE(format + " " + n + " " + word.codeName);
            if (format == "c" && compiler.empty()) continue;
            TempFolder folder;
            folder.write("pairs.dat", pairs);
            std::vector<std::string> arguments = WordArguments(word);
            const std::string file = format == "c" ? "pairs.h" : "words";
            arguments.insert(arguments.end(),
                             {"--complex", "packed", "-f", format, "-o", file, "pairs.dat"});
            const ProgramResult converted = Convert(arguments, folder);
            ASSERT_EQ(converted.exitCode, 0) << converted.err;
            ProgramResult result;
            if (format == "c") {
                BuildAndRunC(compiler, folder,
                             "#include <stdio.h>\n"
                             "#include \"pairs.h\"\n"
                             "int main(void) {\n"
                             "    size_t i;\n"
                             "    for (i = 0; i < sizeof pairs / sizeof pairs[0]; ++i)\n"
                             "        printf(\"%llu %llu\\n\", (unsigned long long)pairs[i] >> " +
                                 n +
                                 ",\n"
                                 "               (unsigned long long)pairs[i] & ((1ULL << " +
                                 n +
                                 ") - 1));\n"
                                 "    return 0;\n"
                                 "}\n",
                             result);
                EXPECT_EQ(result.out, expected);
                continue;
            }
            folder.write("tb.v",
                         "module tb;\n  reg [" + std::to_string(2 * word.bits - 1) + ":0] mem [0:" +
                             std::to_string(count - 1) + "];\n  integer i;\n  initial begin\n    " +
                             (format == "memb" ? "$readmemb" : "$readmemh") +
                             "(\"words\", mem);\n    for (i = 0; i < " + std::to_string(count) +
                             "; i = i + 1) $display(\"%0d %0d\", mem[i][" +
                             std::to_string(2 * word.bits - 1) + ":" + n + "], mem[i][" +
                             std::to_string(word.bits - 1) +
                             ":0]);\n"
                             "    $finish;\n  end\nendmodule\n");
            RunOk(iverilog, {"-o", "tb.vvp", "tb.v"}, folder, result);
            RunOk(vvp, {"-n", "tb.vvp"}, folder, result);
            EXPECT_EQ(result.out, expected);
            EXPECT_EQ(result.err, "");
        }
    }
}

// The text of a file without its comment lines ("#" and a blank or text
// after it, as both writers write them; the header's "#Key=" lines stay).
std::string WithoutComments(const std::string& text) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line == "#" || line.rfind("# ", 0) == 0) continue;
        kept += line + "\n";
    }
    return kept;
}

// lattice-mem follows Lattice's documented layout: Lattice Diamond Help,
// "Memory Initialization File" (Design Entry, memory_initialization_file.htm),
// the layout that srecord's srec_mem(5) reproduces with Lattice's
// copyright. srec_cat writes that layout (it reads none) for widths of 8,
// 16, 32 and 64 bits: its file and ours are the same but for the comments.
TEST(Readers, LatticeMemIsTheLayoutSrecCatWrites) {
    REQUIRE_PROGRAM(srecCat, "srec_cat");
    const Word cases[] = {
        {8, 7, WordCode::TwosComplement, "tc"}, kWords[2], kWords[4], kWords[6], kWords[7]};
    for (const Word& word : cases) {
        SCOPED_TRACE(std::to_string(word.bits) + " " + word.codeName);
        TempFolder folder;
        const std::vector<double> values = Samples(500);
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(), {"-f", "lattice-mem"});
        ConvertInto(folder, values, arguments, "words.mem");
        folder.write("words.bin", WordBytes(ExpectedWords(word, values), word.bits, false));
        ProgramResult result;
        RunOk(srecCat,
              {"words.bin", "-Binary", "-o", "srec.mem", "-Lattice_Memory_Initialization_Format",
               std::to_string(word.bits)},
              folder, result);
        const std::string ours = WithoutComments(ReadBytes(folder.file("words.mem")));
        EXPECT_EQ(ours, WithoutComments(ReadBytes(folder.file("srec.mem"))));
        EXPECT_EQ(ours.rfind("#Format=Hex\n#Depth=500\n#Width=" + std::to_string(word.bits) +
                                 "\n#AddrRadix=3\n#DataRadix=3\n#Data\n",
                             0),
                  0u);
    }
}

// GHDL (VHDL-2008) takes the sfixed constants: each word's value by
// fixed_pkg's to_real, and the index range N-1-F downto -F, for fraction
// bits within the word, beyond it and below zero.
TEST(Readers, GhdlReadsTheSfixedPackage) {
    REQUIRE_PROGRAM(ghdl, "ghdl");
    const Word cases[] = {{16, 15, WordCode::TwosComplement, "tc"},
                          {16, 17, WordCode::TwosComplement, "tc"},
                          {12, -4, WordCode::TwosComplement, "tc"},
                          {18, 17, WordCode::TwosComplement, "tc"},
                          {5, 4, WordCode::TwosComplement, "tc"}};
    for (const Word& word : cases) {
        SCOPED_TRACE(std::to_string(word.bits) + " bits, " + std::to_string(word.frac));
        TempFolder folder;
        std::vector<double> values = Samples(30);
        for (double& v : values) v = std::ldexp(v, word.bits - 1 - word.frac);  // the range
        std::vector<std::string> arguments = WordArguments(word);
        arguments.insert(arguments.end(),
                         {"-f", "vhdl", "--vhdl-type", "sfixed", "--name", "taps"});
        ConvertInto(folder, values, arguments, "taps.vhd");
        const Quantizer quantize({word.bits, word.frac, word.code}, RoundingMode::Round,
                                 OverflowMode::Saturate);
        std::string checks;
        for (std::size_t i = 0; i < values.size(); ++i) {
            char value[40];
            std::snprintf(value, sizeof value, "%.17g",
                          LevelValue(quantize(values[i]).level, word.frac));
            checks += "    assert to_real(taps(" + std::to_string(i) + ")) = " +
                      (std::string(value).find_first_of(".e") == std::string::npos
                           ? std::string(value) + ".0"
                           : std::string(value)) +
                      " report \"word " + std::to_string(i) + "\" severity failure;\n";
        }
        folder.write("tb.vhd",
                     "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.fixed_pkg.all;\n"
                     "use work.taps_pkg.all;\nentity tb is\nend entity;\n"
                     "architecture check of tb is\nbegin\n  process\n  begin\n"
                     "    assert taps(0)'left = " +
                         std::to_string(word.bits - 1 - word.frac) + " and taps(0)'right = " +
                         std::to_string(-word.frac) + " severity failure;\n" + checks +
                         "    report \"checked\";\n    wait;\n  end process;\nend architecture;\n");
        ProgramResult result;
        RunOk(ghdl, {"-a", "--std=08", "taps.vhd", "tb.vhd"}, folder, result);
        RunOk(ghdl, {"-e", "--std=08", "tb"}, folder, result);
        RunOk(ghdl, {"-r", "--std=08", "tb"}, folder, result);
        EXPECT_NE(result.out.find("checked"), std::string::npos) << result.out;
    }
}

}  // namespace
}  // namespace veltral::testing
