// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Each reader of words on hand-made files, the forms people write besides
// the ones the writers write, and the texts and lines of its errors.
#include "formats/word_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/format_table.h"
#include "formats/word_files.h"
#include "piece_source.h"
#include "temp_folder.h"
#include "word_file_reading.h"

namespace veltral {
namespace {

using testing::Failure;
using testing::Read;
using testing::ReadFailure;
using testing::Words;

const WordFormat kSm16{};
// Eighteen bits leave two bits over in five hex digits, which the CoeFir rows need to show how
// those extra bits are treated.
const WordFormat kTc18{18, 17, WordCode::TwosComplement};
const WordFormat kTc12{12, 11, WordCode::TwosComplement};

TEST(WordReaders, ReadEveryFormsOfEachFormat) {
    struct Case {
        MemoryFormat format;
        WordFormat word;
        std::string text;
        // Expected words in file order, as bit patterns: the level -1 is listed as 0xFFF in 12-bit
        // two's complement but as 0x8001 in 16-bit sign-magnitude.
        Words words;
    };
    const Case cases[] = {
        {MemoryFormat::Hex, kSm16, "0x4000\r\n0xC000\r\n", {0x4000, 0xC000}},
        {MemoryFormat::Hex, kSm16, "4000 0Xc000\n// note\n7fff /* a\nb */ 1", {0x4000, 0xC000, 0x7FFF, 1}},
        {MemoryFormat::Memh, kTc12, "// 12-bit ...\n400\nC00\n", {0x400, 0xC00}},
        {MemoryFormat::Memh, kSm16, "4000 /**/1 /***/ /*/ still */ 2 /* closed\n c000 */",
         {0x4000, 1, 2}},
        {MemoryFormat::Bin, kTc12, "010000000000\r\n0b110000000000\r\n", {0x400, 0xC00}},
        {MemoryFormat::Memb, kTc12, "010000000000 110000000000", {0x400, 0xC00}},
        {MemoryFormat::Levels, kTc12, "-2048 +2047\n0 -0 000012\n// c\n-1 /* x */", {0x800, 0x7FF, 0, 0, 12, 0xFFF}},
        {MemoryFormat::Levels, kSm16, "-0\r\n-1\r\n-32767\r\n", {0x8000, 0x8001, 0xFFFF}},
        {MemoryFormat::Levels, {8, 7, WordCode::OffsetBinary}, "-128 127 0 -0", {0x00, 0xFF, 0x80, 0x80}},
        {MemoryFormat::Levels, {8, 8, WordCode::Unsigned}, "255 +0 -0", {0xFF, 0, 0}},
        {MemoryFormat::Table, kSm16,
         " 0.500000    0x4000    0100000000000000\r\n-0.250000    0xA000    1010000000000000\r\n",
         {0x4000, 0xA000}},
        {MemoryFormat::Table, kSm16, "\n\n0.5\t0x4000 \t0100000000000000", {0x4000}},
        // Lines as the writer writes them and just beside them.
        {MemoryFormat::Table, kSm16,
         "0.5 0X4000 0100000000000000 \r\n0.25\t0x00002000\t000000010000000000000\n",
         {0x4000, 0x2000}},
        {MemoryFormat::Table, kSm16,
         "0.5 0x00000000000004000 " + std::string(51, '0') + "100000000000000\n", {0x4000}},
        {MemoryFormat::Table, kSm16,
         "\xC3\xA9 0x4000 0100000000000000\n" + std::string(300, '5') + " 0x1 1\n", {0x4000, 1}},
        {MemoryFormat::Table, kTc12, "0.5 0x400 010000000000\n-1 0xFFF 111111111111\n",
         {0x400, 0xFFF}},
        {MemoryFormat::Coe, kTc12,
         "; made by hand\nmemory_initialization_radix = 16 ;\nmemory_initialization_vector =\n"
         "400, C00 7FF,\n001;\n; end\n",
         {0x400, 0xC00, 0x7FF, 0x001}},
        {MemoryFormat::Coe, kTc12, "memory_initialization_radix=10;\nmemory_initialization_vector=\n1024,-1024;",
         {0x400, 0xC00}},
        {MemoryFormat::Coe, kTc12, "memory_initialization_radix=2;\nmemory_initialization_vector=\n;\n", {}},
        {MemoryFormat::CoeFir, kTc18, "radix=16;\ncoefdata=\n10000,\nE0000,\n3FFFF,\nFFFFF;\n",
         {0x10000, 0x20000, 0x3FFFF, 0x3FFFF}},
        {MemoryFormat::CoeFir, kTc18, "radix=10;\ncoefdata=30,-40,80;", {30, 0x3FFD8, 80}},
        {MemoryFormat::Mif, kTc12,
         "-- made by hand\nWIDTH=12; DEPTH = 6;\naddress_radix = dec;\nDATA_RADIX = HEX;\n"
         "CONTENT BEGIN\n0 : 400 C00;\n[2..4] : 7FF; % three %\n5 : 001;\nEND;\n",
         {0x400, 0xC00, 0x7FF, 0x7FF, 0x7FF, 0x001}},
        {MemoryFormat::Mif, kTc12,
         "DEPTH = 2;\nWIDTH = 12;\nDATA_RADIX = DEC;\nCONTENT BEGIN\n0 : -1024;\n1 : 1024;\nEND;\n",
         {0xC00, 0x400}},
        {MemoryFormat::Mif, kTc12,
         "DEPTH = 1;\nWIDTH = 12;\nDATA_RADIX = UNS;\nCONTENT BEGIN\n0 : 3072;\nEND;\n", {0xC00}},
        {MemoryFormat::Ihex, kSm16, ":040000003412CDAB3E\n:00000001FF\n", {0x1234, 0xABCD}},
        {MemoryFormat::C, kSm16,
         "/* x */\n#include <stdint.h>\nstatic const uint16_t t[4] = {\n    0x4000, 0xC000u,\n"
         "    // a comment\n    16384, 010,\n};\n#endif\n",
         {0x4000, 0xC000, 0x4000, 8}},
        {MemoryFormat::C, {64, 63, WordCode::TwosComplement},
         "const int64_t t[] = { (-9223372036854775807 - 1), -1L, 9223372036854775807 };",
         {0x8000000000000000u, ~0ull, 0x7FFFFFFFFFFFFFFFu}},
        {MemoryFormat::C, kSm16, "/* No samples: no array. */\n#endif\n", {}},
        {MemoryFormat::Vhdl, kTc12,
         "package p is\n  -- := not here\n  constant t : t_t := (x\"400\", X\"C_00\", 12x\"7FF\",\n"
         "  \"000000000001\", b\"0000_0000_0010\", o\"0003\");\nend package;\n",
         {0x400, 0xC00, 0x7FF, 1, 2, 3}},
        {MemoryFormat::Vhdl, kTc12, "constant t : t_t := (0 => x\"400\");", {0x400}},
        {MemoryFormat::Sv, kTc12,
         "package p;\n  localparam logic [11:0] t [3] = '{ 12'h400, 'b1100_0000_0000, 12'd5 };\n",
         {0x400, 0xC00, 5}},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the format and the text itself identify one in a failure.
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + ": " + c.text);
        EXPECT_EQ(Read(c.format, c.text, c.word), c.words);
    }
    // Swapping the bytes of each word leaves the record's sum as it was, so the checksum 3E holds
    // for both orders: 04+12+34+AB+CD is 0x1C2, and 0xC2 + 0x3E is 0x100. The Ihex row in the
    // table names no byte order and is read low byte first.
    EXPECT_EQ(Read(MemoryFormat::Ihex, ":040000001234ABCD3E\n:00000001FF\n", kSm16, ByteOrder::Big),
              (Words{0x1234, 0xABCD}));
    // A word across two data records, and a gap-free second 64 KiB block.
    EXPECT_EQ(Read(MemoryFormat::Ihex, ":0100000034CB\n:0100010012EC\n:00000001FF\n"),
              (Words{0x1234}));
}

// `before`, `count` times `c`, then `after`.
std::string Repeated(const char* before, std::size_t count, char c, const char* after) {
    // before and after are plain C strings, so a zero byte would end them. The repeated character
    // goes in by count and may itself be zero.
    std::string text(before);
    text.append(count, c);
    text += after;
    return text;
}

// A file of `format` that each reader must refuse, with the message and the
// line of its error.
struct FailureCase {
    MemoryFormat format;
    std::string text;
    std::string message;
    std::size_t line;
};

// No word format is passed on, so the default of ReadFailure applies; the word messages expected
// through this helper speak of 16-bit words. Cases for another width need a table with its own
// word format.
void ExpectFailures(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        // Some texts run to more than a thousand characters; the first 80 are enough to find the
        // row.
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + ": " + c.text.substr(0, 80));
        const Failure failure = ReadFailure(c.format, c.text);
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.line, c.line);
    }
}

TEST(WordReaders, ErrorsNameTheLineAndTheToken) {
    struct Case {
        MemoryFormat format;
        // The word format is a column here because messages quote what follows from it: 2048 is
        // refused as a 12-bit two's complement level, whose range ends at 2047.
        WordFormat word;
        std::string text;
        std::string message;
        std::size_t line;
    };
    // Some rows make sure that one fault alone is met. ":040010003412CDAB2E" has a right checksum
    // (04+10+34+12+CD+AB is 0x1D2, and 0xD2 + 0x2E is 0x100), so what is refused is its address.
    // 0x14000 and its 17 binary digits agree, so what is refused is the width. "4000//x" is one
    // token, as no white space parts the word from the slashes. BFFFF has the bits 10 above its
    // 18, neither zeros nor copies of the sign bit.
    const Case cases[] = {
        {MemoryFormat::Hex, kSm16, "0x4000\n0x1G\n", "'0x1G' is not a 16-bit word", 2},
        {MemoryFormat::Hex, kSm16, "0x10000\n", "'0x10000' is not a 16-bit word", 1},
        {MemoryFormat::Hex, kSm16, "0x40,\n", "'0x40,' is not a 16-bit word", 1},
        {MemoryFormat::Hex, kSm16, "40/00\n", "'40/00' is not a 16-bit word", 1},
        {MemoryFormat::Memh, kTc12, "@10\n", "'@10' is not a 12-bit word", 1},
        {MemoryFormat::Hex, kSm16, "4000//x\n", "'4000//x' is not a 16-bit word", 1},
        {MemoryFormat::Memh, kSm16, "4000\n/", "'/' is not a 16-bit word", 2},
        {MemoryFormat::Bin, kTc12, "\n\n0100000000002\n", "'0100000000002' is not a 12-bit word",
         3},
        {MemoryFormat::Memb, kTc12, "1010000000001\n", "'1010000000001' is not a 12-bit word", 1},
        {MemoryFormat::Levels, kTc12, "1\n2048\n",
         "'2048' is not a level of 12-bit two's complement words (-2048 to 2047)", 2},
        {MemoryFormat::Levels, kSm16, "-32768", "'-32768' is not a level of 16-bit sign-magnitude words (-32767 to 32767)", 1},
        {MemoryFormat::Levels, {8, 8, WordCode::Unsigned}, "-1", "'-1' is not a level of 8-bit unsigned words (0 to 255)", 1},
        {MemoryFormat::Levels, kTc12, "0x10", "'0x10' is not a level of 12-bit two's complement words (-2048 to 2047)", 1},
        {MemoryFormat::Levels, kTc12, "\n\n1e3", "'1e3' is not a level of 12-bit two's complement words (-2048 to 2047)", 3},
        {MemoryFormat::Levels, kTc12, "--1", "'--1' is not a level of 12-bit two's complement words (-2048 to 2047)", 1},
        {MemoryFormat::Levels, kTc12, "-", "'-' is not a level of 12-bit two's complement words (-2048 to 2047)", 1},
        {MemoryFormat::Table, kSm16, "0.5    0x4000    0100000000000001\n",
         "'0100000000000001' is not the word '0x4000'", 1},
        {MemoryFormat::Table, kSm16, "0.5    0x4000\n", "expected the binary word on the line", 1},
        {MemoryFormat::Table, kSm16, "\n0.5 0x4000", "expected the binary word on the line", 2},
        {MemoryFormat::Table, kSm16, "0.5 0x4000 0100000000000000 x\n",
         "expected the end of the line, not 'x'", 1},
        {MemoryFormat::Table, kSm16,
         "0.5 0x4000 0100000000000000\n0.5 0x14000 10100000000000000\n",
         "'0x14000' is not a 16-bit word", 2},
        {MemoryFormat::Table, kTc12, "0.5 0x1000 1000000000000\n", "'0x1000' is not a 12-bit word",
         1},
        {MemoryFormat::Table, kSm16, "0.5 0x4000\t\r\n", "expected the binary word on the line", 1},
        {MemoryFormat::Table, kSm16, "0.5\r\n", "expected the hex word on the line", 1},
        {MemoryFormat::Table, kSm16, "0.5 0x4000 0100000000000000x\n",
         "'0100000000000000x' is not a 16-bit word", 1},
        {MemoryFormat::Table, kSm16, "0.5 0x4000 01000000000000000\n",
         "'01000000000000000' is not the word '0x4000'", 1},
        {MemoryFormat::Coe, kTc12, "memory_initialization_radix=8;\n",
         "'8' is not a radix of 2, 10 or 16", 1},
        {MemoryFormat::Coe, kTc12, "radix=16;\n",
         "expected memory_initialization_radix=, not 'radix'", 1},
        {MemoryFormat::Coe, kTc12,
         "memory_initialization_radix=16;\nmemory_initialization_vector=\n400,\n1000;\n",
         "'1000' is not a 12-bit word", 4},
        {MemoryFormat::Coe, kTc12,
         "memory_initialization_radix=16;\nmemory_initialization_vector=\n400,\n",
         "expected ',' or ';', not the end of the file", 4},
        {MemoryFormat::CoeFir, kTc18, "radix=16;\ncoefdata=\nBFFFF;\n",
         "'BFFFF' is not a 18-bit word", 3},
        {MemoryFormat::Mif, kTc12, "WIDTH = 16;\n", "WIDTH = 16 is not 12 bits", 1},
        {MemoryFormat::Mif, kTc12,
         "WIDTH = 12;\nDEPTH = 2;\nCONTENT BEGIN\n0 : 400;\n2 : 400;\nEND;\n",
         "address 2 is not the next one, 1", 5},
        {MemoryFormat::Mif, kTc12, "WIDTH = 12;\nDEPTH = 3;\nCONTENT BEGIN\n0 : 400;\nEND;\n",
         "DEPTH = 3 but 1 words", 5},
        {MemoryFormat::Mif, kTc12, "WIDTH = 12;\nDEPTH = 1;\nCONTENT BEGIN\n0 : 1G00;\nEND;\n",
         "'1G00' is not a 12-bit word", 4},
        {MemoryFormat::Ihex, kSm16, ":040000003412CDAB3E\n:040004003412CDAB3F\n:00000001FF\n",
         "':040004003412CDAB3F' has a bad checksum", 2},
        {MemoryFormat::Ihex, kSm16, ":040010003412CDAB2E\n:00000001FF\n",
         "':040010003412CDAB2E' is at address 0x0010, not at the next one, 0x0000", 1},
        {MemoryFormat::Ihex, kSm16, ":0100000034CB\n:00000001FF\n",
         "the data ends inside a word of 2 bytes", 2},
        {MemoryFormat::Ihex, kSm16, ":040000003412CDAB3E\n",
         "the end record ':00000001FF' is missing", 2},
        {MemoryFormat::Ihex, kTc12, ":020000003412B8\n:00000001FF\n",
         "'0x1234' is not a 12-bit word", 1},
        {MemoryFormat::Ihex, kSm16, "040000003412CDAB3E\n",
         "expected a record beginning with ':', not '040000003412CDAB3E'", 1},
        {MemoryFormat::C, kSm16, "uint16_t x[] = {\n 0x4000,\n 0x1G };",
         "'0x1G' is not a 16-bit word", 3},
        {MemoryFormat::C, kSm16, "int16_t x[] = { -32768 };", "'-32768' is not a 16-bit word", 1},
        {MemoryFormat::C, kSm16, "int x[] = { 1 2 };", "expected ',' or '}', not '2'", 1},
        {MemoryFormat::Vhdl, kTc12, "t := (x\"1000\");", "'x\"1000\"' is not a 12-bit word", 1},
        {MemoryFormat::Vhdl, kTc12, "t := (1 => x\"100\");", "'1' is not the next index, 0", 1},
        {MemoryFormat::Sv, kTc12, "t = '{ 12'h400, 12'hG };", "'12'hG' is not a 12-bit word", 1},
        // A literal wider than the word, based or plain.
        {MemoryFormat::Sv, kTc12, "t = '{ 12'h400,\n 12'h1000 };",
         "'12'h1000' is not a 12-bit word", 2},
        {MemoryFormat::Sv, kTc12, "t = '{ 4096 };", "'4096' is not a 12-bit word", 1},
        // Tokens quoted as every message quotes them: 64 characters at most,
        // also of one the scanner cut at 1024 bytes, control bytes and bytes
        // outside UTF-8 as \xHH.
        {MemoryFormat::Hex, kSm16, "0x4\x1B[2J\n", "'0x4\\x1B[2J' is not a 16-bit word", 1},
        {MemoryFormat::Memh, kSm16, "12\xB0\n", "'12\\xB0' is not a 16-bit word", 1},
        {MemoryFormat::Hex, kSm16, Repeated("", 2000, '7', "\n"),
         Repeated("'", 64, '7', "...' is not a 16-bit word"), 1},
        {MemoryFormat::Memh, kSm16, Repeated("\n", 100, 'G', "\n"),
         Repeated("'", 64, 'G', "...' is not a 16-bit word"), 2},
        {MemoryFormat::Ihex, kSm16, Repeated(":", 3000, '0', "\n"),
         Repeated("':", 63, '0', "...' is not an Intel HEX record"), 1},
        {MemoryFormat::Ihex, kSm16, ":0200\x01\n", "':0200\\x01' is not an Intel HEX record", 1},
        {MemoryFormat::Mif, kTc12,
         Repeated("WIDTH=12;\nDEPTH=1;\nCONTENT BEGIN\n0 : ", 70, 'Z', ";\nEND;\n"),
         Repeated("'", 64, 'Z', "...' is not a 12-bit word"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + ": " + c.text.substr(0, 80));
        // The row's own word format goes in here, which is why this loop does not use
        // ExpectFailures.
        const Failure failure = ReadFailure(c.format, c.text, c.word);
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.line, c.line);
    }
}

// A literal, address, count or index longer than the reader keeps is an
// error naming its line, never read as its first 1024 characters.
TEST(WordReaders, LongLiteralsAreErrorsNeverCut) {
    // As long as what the reader keeps: in zeros + "4000" the first 1024 characters are zeros, so
    // a reader that cut the token there would quietly deliver the word 0.
    const std::string zeros(1024, '0');
    // Six more than the reader keeps, so the digits that follow, such as the 5 of an address, lie
    // beyond the cut and the number would be taken for 0.
    const std::string moreZeros(1030, '0');
    // Literals are refused as not being a 16-bit word, while addresses, counts, indexes and VHDL
    // sizes get a message about their length. The 64 quoted characters include the prefix: 16'h
    // and 60 zeros, or 0x and 62. The lines before the long token check that the error names the
    // line of the token.
    ExpectFailures({
        {MemoryFormat::Vhdl, "constant t : t_t := (\n  x\"" + zeros + "4000\", x\"0001\");",
         Repeated("'x\"", 62, '0', "...' is not a 16-bit word"), 2},
        {MemoryFormat::Vhdl, "constant t : t_t := (" + moreZeros + "16x\"0101\");",
         Repeated("'", 64, '0', "...' is longer than 1024 characters"), 1},
        {MemoryFormat::Vhdl, "constant t : t_t := (\n\n" + moreZeros + "0 => x\"4000\");",
         Repeated("'", 64, '0', "...' is longer than 1024 characters"), 3},
        {MemoryFormat::Mif, "WIDTH=16;\nDEPTH=1;\nCONTENT BEGIN\n" + moreZeros + "5 : 1;\nEND;\n",
         Repeated("'", 64, '0', "...' is longer than 1024 characters"), 4},
        {MemoryFormat::Mif,
         "WIDTH=16;\nDEPTH=1;\nCONTENT BEGIN\n[" + moreZeros + "0..0] : 1;\nEND;\n",
         Repeated("'", 64, '0', "...' is longer than 1024 characters"), 4},
        {MemoryFormat::Mif, "WIDTH=16;\nDEPTH=" + moreZeros + "1;\nCONTENT BEGIN\n0 : 1;\nEND;\n",
         Repeated("'", 64, '0', "...' is longer than 1024 characters"), 2},
        {MemoryFormat::Sv, "t = '{\n16'h" + zeros + "4000 };",
         Repeated("'16'h", 60, '0', "...' is not a 16-bit word"), 2},
        {MemoryFormat::C, "t[] = {\n0x" + zeros + "4000 };",
         Repeated("'0x", 62, '0', "...' is not a 16-bit word"), 2},
        {MemoryFormat::Coe,
         "memory_initialization_radix=16;\nmemory_initialization_vector=\n" + zeros + "4000;",
         Repeated("'", 64, '0', "...' is not a 16-bit word"), 3},
        {MemoryFormat::Hex, "1\n" + zeros + "4000\n",
         Repeated("'", 64, '0', "...' is not a 16-bit word"), 2},
    });
}

// A sized literal holds its size as the language's own tools hold it: a
// size smaller than its digits, a size of 0, a size wider than the word and
// (VHDL) a literal of another length than the word are errors; the forms
// the tools accept are read.
TEST(WordReaders, SizedLiteralsHoldTheirSize) {
    struct Case {
        MemoryFormat format;
        std::string literal;
        std::string message;  // empty: read as `word`
        std::uint64_t word;
    };
    // In SystemVerilog leading zeros beyond the size do no harm, so 8'h0FF is 0xFF, but 8'h4001
    // needs 15 bits. 20'hFFFF is refused for its size, though its value would fit. VHDL's 16sx
    // adds or drops copies of the top bit: "800" has 12 bits and grows to 0xF800, "FC000" loses
    // four ones and is 0xC000, while "7F000" would lose 0111 in front of a one and change its
    // value. Without a size, x"400" has 12 bits, not 16.
    const Case cases[] = {
        {MemoryFormat::Sv, "8'h4001", "'8'h4001' does not fit in 8 bits", 0},
        {MemoryFormat::Sv, "4'b11111", "'4'b11111' does not fit in 4 bits", 0},
        {MemoryFormat::Sv, "8'd256", "'8'd256' does not fit in 8 bits", 0},
        {MemoryFormat::Sv, "20'hFFFF", "'20'hFFFF' is not a 16-bit word", 0},
        {MemoryFormat::Sv, "0'h1", "the size of '0'h1' is 0", 0},
        {MemoryFormat::Sv, "_1", "expected a literal, not '_1,'", 0},
        {MemoryFormat::Sv, "16'h_4000", "", 0x4000},
        {MemoryFormat::Sv, "16' h4000", "'16'' is not a 16-bit word", 0},
        {MemoryFormat::Sv, "16'hx", "'16'hx' is not a 16-bit word", 0},
        {MemoryFormat::Sv, "16 'h 4000", "", 0x4000},
        {MemoryFormat::Sv, "16\t'sh\n8001", "", 0x8001},
        {MemoryFormat::Sv, "8'h0FF", "", 0xFF},
        {MemoryFormat::Sv, "16'h00000000000000004000", "", 0x4000},
        {MemoryFormat::Sv, "'h40_00", "", 0x4000},
        {MemoryFormat::Sv, "1_6", "", 16},
        {MemoryFormat::Vhdl, "8x\"4001\"", "'8x\"4001\"' does not fit in 8 bits", 0},
        {MemoryFormat::Vhdl, "0x\"4000\"", "the size of '0x\"4000\"' is 0", 0},
        {MemoryFormat::Vhdl, "20x\"4000\"", "'20x\"4000\"' is not a 16-bit word", 0},
        {MemoryFormat::Vhdl, "x\"04000\"", "'x\"04000\"' is not a 16-bit word", 0},
        {MemoryFormat::Vhdl, "x\"400\"", "'x\"400\"' is not a 16-bit word", 0},
        {MemoryFormat::Vhdl, "16sx\"7F000\"", "'16sx\"7F000\"' does not fit in 16 bits", 0},
        {MemoryFormat::Vhdl, "x\"_4000\"", "'x\"_4000\"' is not a 16-bit word", 0},
        {MemoryFormat::Vhdl, "x\"40__00\"", "'x\"40__00\"' is not a 16-bit word", 0},
        {MemoryFormat::Vhdl, "16x\"04000\"", "", 0x4000},
        {MemoryFormat::Vhdl, "16X\"C000\"", "", 0xC000},
        {MemoryFormat::Vhdl, "16ux\"4000\"", "", 0x4000},
        {MemoryFormat::Vhdl, "16sx\"FC000\"", "", 0xC000},
        {MemoryFormat::Vhdl, "16sx\"800\"", "", 0xF800},
        {MemoryFormat::Vhdl, "16d\"16384\"", "", 0x4000},
        {MemoryFormat::Vhdl, "16o\"040000\"", "", 0x4000},
        {MemoryFormat::Vhdl, "x\"40_00\"", "", 0x4000},
    };
    for (const Case& c : cases) {
        // The literal stands first and a plain 1 follows, so a reader that takes too much or too
        // little of the literal also goes wrong on the second word.
        const std::string text = c.format == MemoryFormat::Sv
                                     ? "t = '{ " + c.literal + ", 16'h0001 };"
                                     : "t : t_t := (" + c.literal + ", x\"0001\");";
        SCOPED_TRACE(text);
        if (c.message.empty()) {
            EXPECT_EQ(Read(c.format, text), (Words{c.word, 1}));
        } else {
            const Failure failure = ReadFailure(c.format, text);
            EXPECT_EQ(failure.message, c.message);
            EXPECT_EQ(failure.line, 1u);
        }
    }
}

// A file without an array of the reader's shape is an error; a declared
// empty array, and the files the writers write for no samples, hold no
// words.
TEST(WordReaders, AFileWithoutAnArrayIsAnError) {
    const std::string passwd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/sh\n";
    struct Case {
        MemoryFormat format;
        std::string text;
        std::size_t line;  // of the error; 0: read, giving `words` words
        std::size_t words;
    };
    // An array inside a comment does not count, and neither does a plain "= 4". Such a declaration
    // must not stop the search either: with a real array after it the row gives one word. "{}" is
    // an array that holds no words, rather than no array. The last three rows have no array but
    // carry the comment "No samples: no array.", and are read as empty.
    const Case cases[] = {
        {MemoryFormat::C, passwd, 3, 0},
        {MemoryFormat::Vhdl, passwd, 3, 0},
        {MemoryFormat::Sv, passwd, 3, 0},
        {MemoryFormat::C, "", 1, 0},
        {MemoryFormat::C, "int f(void) { return 0; }\n", 2, 0},
        {MemoryFormat::C, "/* t[] = { 1 }; */\n", 2, 0},
        {MemoryFormat::Vhdl, "constant n : natural := 4;\n-- t := (x\"0001\");\n", 3, 0},
        {MemoryFormat::Sv, "// t = '{ 1 };\nlocalparam int n = 4;\n", 3, 0},
        {MemoryFormat::C, "static const uint16_t t[] = {};\n", 0, 0},
        {MemoryFormat::C, "struct s { int a; };\nstatic const uint16_t t[] = { 1 };\n", 0, 1},
        {MemoryFormat::Vhdl, "constant n : natural := 4;\nconstant t : t_t := (x\"0001\");\n", 0,
         1},
        {MemoryFormat::Sv, "localparam int n = 4;\nlocalparam t [1] = '{ 1 };\n", 0, 1},
        // What the writers write for no samples.
        {MemoryFormat::C, "/* t */\n#ifndef T_H\n\n/* No samples: no array. */\n\n#endif\n", 0, 0},
        {MemoryFormat::Vhdl, "package t_pkg is\n  -- No samples: no array.\nend package t_pkg;\n",
         0, 0},
        {MemoryFormat::Sv, "package t_pkg;\n  // No samples: no array.\nendpackage : t_pkg\n", 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + ": " + c.text);
        if (c.line == 0) {
            // The count is enough, as these rows ask whether an array is found, not what its words
            // are.
            EXPECT_EQ(Read(c.format, c.text).size(), c.words);
        } else {
            const Failure failure = ReadFailure(c.format, c.text);
            EXPECT_EQ(failure.message, "no array found");
            EXPECT_EQ(failure.line, c.line);
        }
    }
}

// A block comment that the text ends in is an error on the line where it
// began, in every reader with such comments.
TEST(WordReaders, AnUnclosedCommentIsAnErrorWhereItBegan) {
    ExpectFailures({
        {MemoryFormat::Hex, "4000\n/* 2000\n", "the comment '/*' does not end", 2},
        {MemoryFormat::Memh, "4000 /*\n\n2000", "the comment '/*' does not end", 1},
        {MemoryFormat::Bin, "0100000000000000\n\n/*", "the comment '/*' does not end", 3},
        {MemoryFormat::Memb, "0100000000000000\n/**\n*", "the comment '/*' does not end", 2},
        {MemoryFormat::C, "int t[] = { 1,\n /* 2,\n 3 };", "the comment '/*' does not end", 2},
        {MemoryFormat::C, "/* t[] = { 1 };\n", "the comment '/*' does not end", 1},
        {MemoryFormat::Sv, "t = '{ 1, /*\n2 };", "the comment '/*' does not end", 1},
        {MemoryFormat::Vhdl, "t : t_t := (\n/* x\"0001\");", "the comment '/*' does not end", 2},
        {MemoryFormat::Mif, "WIDTH=16;\n% DEPTH=1;\n", "the comment '%' does not end", 2},
    });
}

// Legal forms that were refused, and what a file that ends early says.
TEST(WordReaders, ReadTheLanguagesOwnFormsAndTellAnEarlyEnd) {
    EXPECT_EQ(
        Read(MemoryFormat::Vhdl, "constant t : t_t := (x\"4000\", /* a\n -- b */ x\"0001\" /**/);"),
        (Words{0x4000, 1}));
    // Were the ":= (" in the comment taken for the start of the array, what follows it would be no
    // literal.
    EXPECT_EQ(Read(MemoryFormat::Vhdl, "/* t := ( */ constant t : t_t := (x\"4000\");"),
              (Words{0x4000}));
    // White space may stand both between the size and the quote and between the base and its
    // digits, for hex and decimal alike.
    EXPECT_EQ(Read(MemoryFormat::Sv, "t = '{ 16 'h 4000, 16 'd 1 };"), (Words{0x4000, 1}));
    // "//" is no comment in VHDL.
    EXPECT_EQ(ReadFailure(MemoryFormat::Vhdl, "t := (x\"4000\", // x\"0001\"\n);").message,
              "expected a bit-string literal, not '//'");
    // The head declares two words, and the rests stop at different points: after one whole entry,
    // in a second entry without its semicolon, after two words without a semicolon, and after a
    // range that fills both addresses. The last lacks nothing but END;. The same message is
    // expected from them, ahead of one about DEPTH or a missing semicolon.
    const std::string head = "WIDTH=16;\nDEPTH=2;\nCONTENT BEGIN\n";
    for (const char* rest : {"0 : 1;\n", "0 : 1;\n1 : 2", "0 : 1 2\n", "[0..1] : 1;"}) {
        SCOPED_TRACE(rest);
        const Failure failure = ReadFailure(MemoryFormat::Mif, head + rest);
        EXPECT_EQ(failure.message, "the file ends before END;");
    }
}

// Every format is read back but the two that hold no words alone (grid's
// rows and values' exact values); those are refused by name.
TEST(WordReaders, EveryFormatButGridAndValuesIsReadBack) {
    // The table of formats drives the loop, so a format added to it is expected to be readable
    // unless the condition below names it.
    for (const FormatRow& row : FormatRows()) {
        SCOPED_TRACE(row.name);
        const bool readable = row.format != MemoryFormat::Grid && row.format != MemoryFormat::Values;
        EXPECT_EQ(IsReadableFormat(row.format), readable);
        // The text is empty, so making a reader must not depend on what the file holds. An empty C
        // file is an error when it is read, for example, yet its reader must be made here without
        // one.
        testing::PieceSource source("", 1);
        if (readable) {
            EXPECT_NE(MakeWordReader(row.format, source, {}), nullptr);
        } else {
            try {
                MakeWordReader(row.format, source, {});
                // Reached when nothing was thrown. Without this line the test would pass if the
                // format were accepted after all.
                ADD_FAILURE() << "no error";
            } catch (const std::invalid_argument& error) {
                EXPECT_EQ(error.what(), "format '" + std::string(row.name) + "' cannot be read back");
            }
        }
    }
}

// Endless text that no file of the format holds from some byte on stops the
// reader there (within its block and a token), as the sample reader stops:
// NUL bytes and letters from the start, and endless digits, comments and
// names where each reader keeps them.
TEST(WordReaders, StopAtTheFirstBytesNoFileHolds) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    // This is 2^40 bytes, far too many to read through in a test, so a reader that did not stop by
    // itself would hang here rather than pass.
    constexpr std::uint64_t kEndless = std::uint64_t{1} << 40;
    struct Case {
        MemoryFormat format;
        std::string head;
        char fill;
        std::string message;  // how it begins
    };
    std::vector<Case> cases;
    for (const FormatRow& row : FormatRows()) {
        if (!IsReadableFormat(row.format)) continue;
        // The empty message accepts whatever the error says, as the wording differs between
        // formats. NUL is no text character, while the G of the next row is one but is no hex
        // digit, so the two are refused for different reasons.
        cases.push_back({row.format, "", '\0', ""});
        cases.push_back({row.format, "", 'G', ""});
    }
    // These heads are valid up to where the fill begins and bring the reader past its opening
    // checks to the words themselves.
    const std::string coe = "memory_initialization_radix=16;\nmemory_initialization_vector=\n";
    const std::string mif = "WIDTH=16;\nDEPTH=4;\nCONTENT BEGIN\n";
    // The head leads to the place where a number, name or comment stands, and the fill goes on
    // from there. In the number rows the message quotes the token from its start, so "0x" and
    // endless zeros begin with '0x00. In the comment rows it names the first control byte. The
    // Table row with an empty head makes the value itself endless; a value of 300 characters is
    // still read in the test of the forms.
    const std::vector<Case> deeper = {
        {MemoryFormat::Hex, "4000\n", '7', "'777"},
        {MemoryFormat::Memh, "4000 0x", '0', "'0x00"},
        {MemoryFormat::Bin, "// ", '\x01', "'\\x01' is not a text character"},
        {MemoryFormat::Memb, "/* ", '\0', "'\\x00' is not a text character"},
        {MemoryFormat::Table, "0.5 0x4000 ", '1', "'111"},
        {MemoryFormat::Table, "0.5 ", 'F', "'FFF"},
        {MemoryFormat::Table, "", '5', "'555"},
        {MemoryFormat::Coe, coe, '1', "'111"},
        {MemoryFormat::Coe, "; ", '\0', "'\\x00' is not a text character"},
        {MemoryFormat::CoeFir, "radix=", '1', "'111"},
        {MemoryFormat::Mif, mif + "0 : ", '1', "'111"},
        {MemoryFormat::Mif, mif, '1', "'111"},
        {MemoryFormat::Mif, "% ", '\x7F', "'\\x7F' is not a text character"},
        {MemoryFormat::Mif, "-- ", '\x1B', "'\\x1B' is not a text character"},
        {MemoryFormat::Ihex, ":", '0', "':000"},
        {MemoryFormat::C, "t[] = { ", '1', "'111"},
        {MemoryFormat::C, "/* ", '\0', "'\\x00' is not a text character"},
        {MemoryFormat::C, "int ", 'x', "'xxx"},
        {MemoryFormat::Vhdl, "t := (x\"", '0', "'x\"000"},
        {MemoryFormat::Vhdl, "t := (", '1', "'111"},
        {MemoryFormat::Vhdl, "-- ", '\0', "'\\x00' is not a text character"},
        {MemoryFormat::Sv, "t = '{ 16'h", '0', "'16'h000"},
        {MemoryFormat::Sv, "t = '{ ", '9', "'999"},
        {MemoryFormat::Sv, "// ", '\0', "'\\x00' is not a text character"},
    };
    cases.insert(cases.end(), deeper.begin(), deeper.end());
    for (const Case& c : cases) {
        // The fill is shown as a number, since NUL and other control bytes would not be legible in
        // a failure.
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + ": " + c.head + " and " +
                     std::to_string(c.fill) + " without end");
        testing::RepeatedSource source(c.head, c.fill, kEndless);
        const std::unique_ptr<WordReader> reader = MakeWordReader(c.format, source, {kSm16});
        std::uint64_t word = 0;
        try {
            // Words delivered before the fault are dropped. If the reader reports a plain end
            // instead of throwing, the loop ends and the line below records the failure.
            while (reader->next(word)) {
            }
            ADD_FAILURE() << "no error";
        } catch (const WordFileError& e) {
            // rfind from position 0 can match at the very start alone, so this asks whether the
            // message begins with c.message. An empty one matches there too, which lets the
            // general rows through.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // An error alone is not enough: it must come before the reader has drawn much of the
        // source. Four MiB leave room for reading in blocks and for a token of bounded length.
        EXPECT_LT(source.taken(), 4 * kMiB);
    }
}

// A byte-order mark at the start of a file of any readable format is
// skipped, also when reads bring it a byte at a time; anywhere else it is
// text, which messages show by its code.
TEST(WordReaders, AByteOrderMarkAtTheStartIsSkipped) {
    // U+FEFF in UTF-8 is three bytes long, so reads of one byte bring it in three parts.
    const std::string mark = "\xEF\xBB\xBF";
    const Words words = {0x4000, 0xC000, 0x0001};
    testing::TempFolder folder;
    for (const FormatRow& row : FormatRows()) {
        // npy is no text: a mark before its magic makes it no npy file.
        if (!IsReadableFormat(row.format) || !HasLines(row.format)) continue;
        SCOPED_TRACE(row.name);
        MemoryLayout layout;
        layout.format = row.format;
        layout.arrayName = "taps";
        const std::string path = folder.file("words");
        // The text comes from the writer, so the loop needs no hand-made file for a format, and
        // one added to the table is covered as well. The same path is written again for the next
        // format.
        WriteWordFile(path, layout, words);
        const std::string text = testing::ReadBytes(path);
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}}) {
            // Reading uses up the source and the reader, so each piece size gets a new pair.
            testing::PieceSource source(mark + text, piece);
            const std::unique_ptr<WordReader> reader = MakeWordReader(row.format, source, {});
            Words read;
            std::uint64_t word = 0;
            while (reader->next(word)) read.push_back(word);
            EXPECT_EQ(read, words);
        }
    }
    ExpectFailures({
        {MemoryFormat::Hex, "4000\n" + mark + "2000\n", "'\\u{FEFF}2000' is not a 16-bit word", 2},
        {MemoryFormat::Memh, mark + mark + "4000\n", "'\\u{FEFF}4000' is not a 16-bit word", 1},
        {MemoryFormat::Coe,
         "memory_initialization_radix=16;\n" + mark + "memory_initialization_vector=\n1;",
         "expected memory_initialization_vector=, not '\\u{FEFF}memory_initialization_vector='",
         2},
        {MemoryFormat::Ihex, mark + mark + ":00000001FF\n",
         "expected a record beginning with ':', not '\\u{FEFF}:00000001FF'", 1},
        {MemoryFormat::Npy, mark + "\x93NUMPY\x01\x00", "not an npy file: no \\x93NUMPY at its start",
         1},
    });
}

// A C array's literals are what the C compiler makes of them for its
// declared elements: no sign in an unsigned array; in a signed one every
// literal a level, as C converts it to intW_t; the old rules for a type the
// declaration does not tell.
TEST(WordReaders, CLiteralsAreWhatTheCompilerMakesOfThem) {
    // The word may be narrower or wider than the C type. The rows use both to tell two steps
    // apart: the literal becomes a value of the element type, and that value must then fit the
    // word.
    const WordFormat tc16{16, 15, WordCode::TwosComplement};
    const WordFormat tc8{8, 7, WordCode::TwosComplement};
    struct Case {
        std::string text;
        WordFormat word;
        // As an empty list stands for an error, this table cannot hold a row for an array that is
        // truly empty.
        Words words;  // empty: an error
    };
    // 40000 in int16_t becomes 40000 - 65536 = -25536, which is 0xE3C0 in sign-magnitude. 0xF800
    // becomes -2048 and fits 12 bits as 0x800, while 0xFFF stays 4095 and does not fit. int keeps
    // 0xFFFF as 65535, too large for 16-bit two's complement. -5u wraps in 32 bits to 0xFFFFFFFB
    // and long long keeps that, where -5 gives 0xFFFFFFFFFB in 40 bits. -0xFFFFu is 0xFFFF0001,
    // whose low 16 bits are 1.
    const Case cases[] = {
        {"static const uint16_t t[] = { -1 };", kSm16, {}},
        {"static const uint16_t t[] = { (-32767 - 1) };", tc16, {}},
        {"static const uint16_t t[] = { -0, 0xC000, 16384 };", kSm16, {0, 0xC000, 0x4000}},
        {"unsigned short t[] = { 0xC000 };", kSm16, {0xC000}},
        {"static const int16_t t[] = { 0xC000, 0xFFFF, -1, (-32767 - 1) };",
         tc16,
         {0xC000, 0xFFFF, 0xFFFF, 0x8000}},
        {"static const int16_t t[] = { 0xF800, 0x7FF };", kTc12, {0x800, 0x7FF}},
        {"static const int16_t t[] = { 0xFFF };", kTc12, {}},
        {"static const int16_t t[] = { 40000 };", kSm16, {0xE3C0}},
        {"static const int8_t t[] = { 0x80, 0177 };", tc8, {0x80, 0x7F}},
        {"const int t[] = { 0xFFFF };", tc16, {}},
        {"const long t[] = { -1L };", tc16, {0xFFFF}},
        {"const int64_t t[] = { 0x8000000000000000 };",
         {64, 63, WordCode::TwosComplement},
         {0x8000000000000000u}},
        {"struct s { unsigned a; };\nconst int16_t t[] = { 0xC000 };", tc16, {0xC000}},
        // A type of the file's own tells neither width nor sign; char
        // tells no sign.
        {"typedef int8_t word;\nword t[] = { 0x4000, 1 };", kSm16, {}},
        {"t[] = { 1 };", kSm16, {}},
        {"char t[] = { 0x7F, 1 };", {8, 8, WordCode::Unsigned}, {0x7F, 1}},
        {"char t[] = { 0x80 };", {8, 8, WordCode::Unsigned}, {}},
        {"const q15_t t[] = { 0xC000, -1 };", tc16, {0xC000, 0xFFFF}},
        // The values C keeps as they are: not 0x12345 in an unsigned
        // short, only 32 bits in a long, which has 64 on some machines.
        {"unsigned short t[] = { 0x12345 };", {18, 17, WordCode::TwosComplement}, {}},
        {"long t[] = { 2147483647, -2147483648 };",
         {32, 31, WordCode::TwosComplement},
         {0x7FFFFFFF, 0x80000000}},
        {"long t[] = { 0x80000000 };", {40, 39, WordCode::TwosComplement}, {}},
        {"long long t[] = { 0x80000000 };", {40, 39, WordCode::TwosComplement}, {0x80000000}},
        // A negated unsigned literal wraps in its own type first.
        {"long long t[] = { -5u };", {40, 39, WordCode::TwosComplement}, {0xFFFFFFFB}},
        {"long long t[] = { -5, -5ll };",
         {40, 39, WordCode::TwosComplement},
         {0xFFFFFFFFFB, 0xFFFFFFFFFB}},
        {"uint32_t t[] = { -1u };", {32, 32, WordCode::Unsigned}, {0xFFFFFFFF}},
        {"int16_t t[] = { -0xFFFFu };", tc16, {1}},
        // A literal whose type is long on one machine and unsigned long on
        // another, negated.
        {"long long t[] = { -0xFFFFFFFFl };", {40, 39, WordCode::TwosComplement}, {}},
        {"long long t[] = { 0xFFFFFFFFl };", {40, 39, WordCode::TwosComplement}, {0xFFFFFFFF}},
        {"long long t[] = { (-0x7FFFFFFF - 1), (-1u - 1) };",
         {40, 39, WordCode::TwosComplement},
         {}},
        // As many as the declaration counts: C fills the rest of a longer
        // array with zeros, and has no room for more.
        {"static const uint16_t t[3] = { 1, 2, 3 };", kSm16, {1, 2, 3}},
        {"static const uint16_t t [ 0x3 ] = { 1, 2, 3 };", kSm16, {1, 2, 3}},
        {"static const uint16_t t[4] = { 1, 2, 3 };", kSm16, {}},
        {"static const uint16_t t[2] = { 1, 2, 3, };", kSm16, {}},
        {"#define N 3\nstatic const uint16_t t[N] = { 1, 2, 3 };", kSm16, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.words.empty()) {
            // What counts for these rows is that an error with a line is reported; its wording is
            // left open, as the reasons differ from row to row.
            EXPECT_NE(ReadFailure(MemoryFormat::C, c.text, c.word).line, 0u);
        } else {
            EXPECT_EQ(Read(MemoryFormat::C, c.text, c.word), c.words);
        }
    }
}

// SV literals narrower than the word widen as Verilator widens them: signed
// ones (plain decimals are signed 32-bit integers) with copies of their top
// bit, unsigned ones with zeros.
TEST(WordReaders, SvLiteralsWidenAsTheLanguageWidensThem) {
    // Forty bits are wider than the 32 of a plain decimal, so the top eight show what a literal
    // was widened with.
    const WordFormat tc40{40, 39, WordCode::TwosComplement};
    // 4294967295 is 32 ones, negative as a signed number, so ones fill the top and 40 ones come
    // out. 2147483648 has just its top bit set and gives 0xFF80000000, while 2147483647 has a 0
    // there and keeps its value. 4294967296 needs more than 32 bits and is read as it stands.
    // 8'shF0 and 8'hF0 hold the same bits, but the s makes the first 0xFFFFFFFFF0 and the second
    // stays 0xF0.
    EXPECT_EQ(Read(MemoryFormat::Sv,
                   "t = '{ 4294967295, 2147483648, 2147483647, 4294967296, 8'shF0, 8'sh70, "
                   "'shFFFFFFFF, 'sd5, 'h80000000, 8'hF0 };",
                   tc40),
              (Words{0xFFFFFFFFFF, 0xFF80000000, 0x7FFFFFFF, 0x100000000, 0xFFFFFFFFF0, 0x70,
                     0xFFFFFFFFFF, 5, 0x80000000, 0xF0}));
}

}  // namespace
}  // namespace veltral
