// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The memory files of the vendors' tools (quartus-hex, xilinx-mem,
// lattice-mem), csv, npy and VHDL's sfixed: each writer's bytes on a small
// fixture, and each reader on the writers' files, on hand-made ones and on
// the faults it must name. Their real readers (srec_cat, Icarus Verilog,
// GHDL, Python's csv module, numpy) read them in reader_test.cpp and in the
// Python tests.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "formats/memory_formats.h"
#include "formats/word_files.h"
#include "formats/word_reader.h"
#include "word_file_reading.h"

namespace veltral {
namespace {

using testing::Failure;
using testing::Read;
using testing::ReadFailure;
using testing::Words;

const WordFormat kTc12{12, 11, WordCode::TwosComplement};
const WordFormat kSm16{};
const WordFormat kTc24{24, 23, WordCode::TwosComplement};

std::string Write(MemoryFormat format, const WordFormat& word, const Words& words,
                  CType cType = CType::Unsigned, VhdlType vhdlType = VhdlType::Slv) {
    MemoryLayout layout;
    layout.format = format;
    layout.word = word;
    layout.eol = DefaultLineEnd(format);
    layout.arrayName = "taps";
    layout.cType = cType;
    layout.vhdlType = vhdlType;
    const auto writer = MakeMemoryFileWriter(layout);
    std::string out;
    writer->begin(out, words.size());
    for (std::size_t i = 0; i < words.size(); ++i) writer->append(out, i + 1, 0.0, words[i]);
    writer->finish(out);
    return out;
}

TEST(VendorFormats, EachWriterOnASmallFixture) {
    struct Case {
        MemoryFormat format;
        WordFormat word;
        Words words;
        std::string text;
    };
    const Case cases[] = {
        // Word addresses, one word a record, most significant byte first.
        {MemoryFormat::QuartusHex, kTc12, {0x400, 0xC00, 0x7FF},
         ":020000000400FA\n:020001000C00F1\n:0200020007FFF6\n:00000001FF\n"},
        {MemoryFormat::QuartusHex, {8, 7, WordCode::TwosComplement}, {0x12, 0xFF},
         ":0100000012ED\n:01000100FFFF\n:00000001FF\n"},
        {MemoryFormat::QuartusHex, kTc24, {0x123456}, ":0300000012345661\n:00000001FF\n"},
        {MemoryFormat::QuartusHex, kSm16, {}, ":00000001FF\n"},
        {MemoryFormat::XilinxMem, kTc12, {0x400, 0xC00, 0x7FF}, "@0000\n400\nC00\n7FF\n"},
        {MemoryFormat::XilinxMem, kSm16, {}, ""},
        {MemoryFormat::LatticeMem, kTc12, {0x400, 0xC00},
         "#Format=Hex\n#Depth=2\n#Width=12\n#AddrRadix=3\n#DataRadix=3\n#Data\n"
         "# 12-bit two's complement words, 11 fraction bits, mode round, overflow saturate\n"
         "400\nC00\n"},
        {MemoryFormat::Csv, kTc12, {0x400, 0xC00, 0x001},
         "index,value,word\r\n0,0.5,0x400\r\n1,-0.5,0xC00\r\n2,0.00048828125,0x001\r\n"},
        {MemoryFormat::Csv, {16, 17, WordCode::TwosComplement}, {0x7FFF, 0x8000},
         "index,value,word\r\n0,0.24999237060546875,0x7FFF\r\n1,-0.25,0x8000\r\n"},
        {MemoryFormat::Csv, kSm16, {}, "index,value,word\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + " " + DescribeWords(c.word));
        EXPECT_EQ(Write(c.format, c.word, c.words), c.text);
    }
}

// Past each 65536 words an address offset record (type 02, in units of 16
// words) sets the next 65536; past 2^20 words there is none.
TEST(VendorFormats, QuartusHexPastSixtyFourKiWords) {
    const WordFormat word{8, 7, WordCode::TwosComplement};
    const Words words(131073, 0x5A);
    const std::string text = Write(MemoryFormat::QuartusHex, word, words);
    EXPECT_NE(text.find(":01FFFF005AA7\n:020000021000EC\n:010000005AA5\n"), std::string::npos);
    EXPECT_NE(text.find(":01FFFF005AA7\n:020000022000DC\n:010000005AA5\n:00000001FF\n"),
              std::string::npos);
    EXPECT_EQ(Read(MemoryFormat::QuartusHex, text, word), words);

    MemoryLayout layout;
    layout.format = MemoryFormat::QuartusHex;
    layout.word = word;
    const auto writer = MakeMemoryFileWriter(layout);
    std::string out;
    writer->begin(out, 0);
    for (std::uint64_t i = 0; i < (std::uint64_t{1} << 20); ++i) writer->append(out, i + 1, 0, 1);
    EXPECT_THROW(writer->append(out, (1u << 20) + 1, 0, 1), std::length_error);
}

TEST(VendorFormats, LatticeMemHoldsOneTo65536Words) {
    EXPECT_THROW(Write(MemoryFormat::LatticeMem, kSm16, {}), std::length_error);
    EXPECT_THROW(Write(MemoryFormat::LatticeMem, kSm16, Words(65537, 1)), std::length_error);
    const std::string most = Write(MemoryFormat::LatticeMem, kSm16, Words(65536, 1));
    EXPECT_EQ(most.rfind("#Depth=65536\n", 40), std::string("#Format=Hex\n").size());
}

// The npy header as numpy.save writes it (the Python tests compare the bytes
// with numpy's own), then the elements, little-endian: the words
// zero-extended, the levels sign-extended.
TEST(VendorFormats, NpyElements) {
    const std::string header = Write(MemoryFormat::Npy, kTc12, {}).substr(0, 128);
    EXPECT_EQ(header.substr(0, 10), std::string("\x93NUMPY\x01\x00\x76\x00", 10));
    EXPECT_EQ(header.substr(10, 60),
              "{'descr': '<u2', 'fortran_order': False, 'shape': (0,), }   ");
    EXPECT_EQ(header.back(), '\n');
    struct Case {
        WordFormat word;
        CType type;
        Words words;
        std::string descr;
        std::string data;
    };
    const Case cases[] = {
        {kTc12, CType::Unsigned, {0x400, 0xC00}, "'<u2'", std::string("\x00\x04\x00\x0C", 4)},
        {kTc12, CType::Signed, {0x400, 0xC00}, "'<i2'", std::string("\x00\x04\x00\xFC", 4)},
        {{8, 7, WordCode::OffsetBinary}, CType::Signed, {0x00, 0xFF}, "'|i1'", "\x80\x7F"},
        {{8, 8, WordCode::Unsigned}, CType::Signed, {0xFF}, "'<i2'", std::string("\xFF\x00", 2)},
        {kSm16, CType::Signed, {0x8001, 0x7FFF}, "'<i2'", std::string("\xFF\xFF\xFF\x7F", 4)},
        {kTc24, CType::Unsigned, {0xFFFFFF}, "'<u4'", std::string("\xFF\xFF\xFF\x00", 4)},
        {{33, 32, WordCode::TwosComplement}, CType::Signed, {0x1FFFFFFFFu}, "'<i8'",
         std::string(8, '\xFF')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DescribeWords(c.word) + " " + std::string(CTypeName(c.type)));
        const std::string file = Write(MemoryFormat::Npy, c.word, c.words, c.type);
        ASSERT_EQ(file.size(), 128 + c.data.size());
        EXPECT_EQ(file.substr(10, 11 + c.descr.size()), "{'descr': " + c.descr + ",");
        EXPECT_EQ(file.substr(128), c.data);
        EXPECT_EQ(Read(MemoryFormat::Npy, file, c.word), c.words);
    }
    // A level holds no sign of its own: the sign-magnitude word of the sign
    // bit alone is level 0, read back as the word 0.
    const std::string zeros = Write(MemoryFormat::Npy, kSm16, {0x8000}, CType::Signed);
    EXPECT_EQ(zeros.substr(128), std::string(2, '\0'));
    EXPECT_EQ(Read(MemoryFormat::Npy, zeros, kSm16), Words{0});
}

TEST(VendorFormats, VhdlSfixedTakesTheWordsWeights) {
    const std::string beyond = Write(MemoryFormat::Vhdl, {16, 17, WordCode::TwosComplement},
                                     {0x7FFF, 0x8000}, CType::Unsigned, VhdlType::Sfixed);
    EXPECT_NE(beyond.find("use ieee.std_logic_1164.all;\nuse ieee.fixed_pkg.all;\n"),
              std::string::npos);
    EXPECT_NE(beyond.find("  type taps_t is array (0 to 1) of sfixed(-2 downto -17);\n"
                          "  constant taps : taps_t := (\n    x\"7FFF\", x\"8000\"\n  );\n"),
              std::string::npos)
        << beyond;
    const std::string below = Write(MemoryFormat::Vhdl, {10, -3, WordCode::TwosComplement},
                                    {0x3FF}, CType::Unsigned, VhdlType::Sfixed);
    EXPECT_NE(below.find("of sfixed(12 downto 3);\n  constant taps : taps_t := (\n"
                         "    0 => \"1111111111\"\n"),
              std::string::npos)
        << below;
    const std::string slv = Write(MemoryFormat::Vhdl, kTc12, {0x400});
    EXPECT_EQ(slv.find("fixed_pkg"), std::string::npos);
    EXPECT_NE(slv.find("of std_logic_vector(11 downto 0);"), std::string::npos);
    EXPECT_EQ(Read(MemoryFormat::Vhdl, beyond, {16, 17, WordCode::TwosComplement}),
              (Words{0x7FFF, 0x8000}));
}

TEST(VendorFormats, ReadersTakeTheFormsOfEachFile) {
    struct Case {
        MemoryFormat format;
        WordFormat word;
        std::string text;
        Words words;
    };
    const Case cases[] = {
        {MemoryFormat::QuartusHex, kTc12, ":020000000400FA\r\n:020001000C00F1\r\n:00000001FF\r\n",
         {0x400, 0xC00}},
        // An address offset of 0 and a start record, as other tools write.
        {MemoryFormat::QuartusHex, kTc12, ":020000020000FC\n:020000000400FA\n:00000001FF\n",
         {0x400}},
        {MemoryFormat::XilinxMem, kTc12, "@0000\n400 c00\n// x\n7fF /* y */ 1\n",
         {0x400, 0xC00, 0x7FF, 0x001}},
        {MemoryFormat::XilinxMem, kTc12, "@0 400 @1 C00 @00000002\n7FF", {0x400, 0xC00, 0x7FF}},
        {MemoryFormat::XilinxMem, kTc12, "400\n", {0x400}},  // $readmemh starts at 0
        {MemoryFormat::XilinxMem, kTc12, "", {}},
        {MemoryFormat::LatticeMem, kTc12,
         "#Format=Hex\r\n#Depth=4\r\n#Width=12\r\n#AddrRadix=3\r\n#DataRadix=3\r\n#Data\r\n"
         "400 # half\r\n// nothing\r\n\r\nc00\r\n3\r\n",
         {0x400, 0xC00, 0x003, 0}},  // the address not given holds 0
        {MemoryFormat::LatticeMem, {8, 7, WordCode::TwosComplement},
         "#format=bin\n#depth=32\n#width=8\n#addrradix=3\n#dataradix=0\n#data\n11011\n11111010\n",
         Words{0x1B, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The documented example of AddrHex, in a memory of 0xB4 words.
        {MemoryFormat::LatticeMem, {8, 7, WordCode::TwosComplement},
         "#Format=AddrHex\n#Depth=180\n#Width=8\n#AddrRadix=3\n#DataRadix=3\n#Data\n"
         "A0:03 F3 3E 4F\nB2:3B 9F\n",
         [] {
             Words w(180, 0);
             w[0xA0] = 0x03, w[0xA1] = 0xF3, w[0xA2] = 0x3E, w[0xA3] = 0x4F;
             w[0xB2] = 0x3B, w[0xB3] = 0x9F;
             return w;
         }()},
        {MemoryFormat::Csv, kTc12, "index,value,word\n0,0.5,0x400\n1,x,C00\n\n2,,\"0x001\"\n",
         {0x400, 0xC00, 0x001}},
        {MemoryFormat::Csv, kTc12, "\"index\",\"value\",\"word\"\r\n0,\"0.5\",\"0x400\"\r\n",
         {0x400}},
        {MemoryFormat::Csv, kTc12, "index,value,word", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + ": " + c.text.substr(0, 60));
        EXPECT_EQ(Read(c.format, c.text, c.word), c.words);
    }
}

// numpy's other forms: big-endian elements, more dimensions in C order, a
// one-dimensional array marked Fortran-ordered, format version 2.0.
TEST(VendorFormats, NpyReaderTakesNumpysForms) {
    const auto npy = [](std::string version, std::string dict, std::string data) {
        std::string header = dict + "\n";
        std::string length;
        const std::size_t size = header.size();
        length += static_cast<char>(size & 0xFF);
        length += static_cast<char>(size >> 8);
        if (version[0] != '\x01') length += std::string(2, '\0');
        return "\x93NUMPY" + version + length + header + data;
    };
    const std::string v1("\x01\x00", 2);
    const std::string v2("\x02\x00", 2);
    struct Case {
        std::string file;
        WordFormat word;
        Words words;
    };
    const Case cases[] = {
        {npy(v1, "{'descr': '>u2', 'fortran_order': False, 'shape': (2,), }",
             std::string("\x04\x00\x0C\x00", 4)),
         kTc12, {0x400, 0xC00}},
        {npy(v1, "{'shape': (2, 1), 'descr': '<i2', 'fortran_order': False}",
             std::string("\x00\xFC\xFF\x07", 4)),
         kTc12, {0xC00, 0x7FF}},
        {npy(v2, "{\"descr\": \"|u1\", \"fortran_order\": True, \"shape\": (3,)}", "\x01\x02\x03"),
         kTc12, {1, 2, 3}},
        {npy(v1, "{'descr': '<u8', 'fortran_order': False, 'shape': (), }", std::string(8, '\xFF')),
         {64, 0, WordCode::Unsigned}, {~0ull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(10, 50));
        EXPECT_EQ(Read(MemoryFormat::Npy, c.file, c.word), c.words);
    }
    const std::string good = npy(v1, "{'descr': '<u2', 'fortran_order': False, 'shape': (2,), }",
                                 std::string("\x00\x04\xFF\x07", 4));
    std::string wide = good;
    wide[wide.size() - 1] = '\x10';
    const struct {
        std::string file;
        std::string message;
    } bad[] = {
        {wide, "element 4351 at index 1 is not a 12-bit word"},
        {npy(v1, "{'descr': '<i2', 'fortran_order': False, 'shape': (1,), }",
             std::string("\x00\xF0", 2)),
         "element -4096 at index 0 is not a level of 12-bit two's complement words (-2048 to "
         "2047)"},
        {good.substr(0, good.size() - 1), "the data end after 1 of 2 elements"},
        {good + "x", "the data go on past the array's 2 elements"},
        {npy(v1, "{'descr': '<f8', 'fortran_order': False, 'shape': (1,), }", std::string(8, '\0')),
         "'<f8' is not an integer type of 1, 2, 4 or 8 bytes"},
        {npy(v1, "{'descr': '<u2', 'fortran_order': True, 'shape': (2, 2), }", std::string(8, '\0')),
         "a Fortran-ordered array of more than one dimension is not read"},
        {npy(v1, "{'descr': '<u2', 'shape': (1,), }", std::string(2, '\0')),
         "the npy header is not a dictionary of descr, fortran_order and shape"},
        {"\x93NUMPY\x01\x00\x40", "the file ends inside the npy header"},
        {"0x4000\n0x4000\n", "not an npy file: no \\x93NUMPY at its start"},
        {npy(std::string("\x04\x00", 2), "{}", ""), "npy format version 4 is not 1, 2 or 3"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.message);
        EXPECT_EQ(ReadFailure(MemoryFormat::Npy, b.file, kTc12), (Failure{b.message, 1}));
    }
}

TEST(VendorFormats, ReadersNameTheFaultAndItsLine) {
    const std::string lattice =
        "#Format=Hex\n#Depth=2\n#Width=12\n#AddrRadix=3\n#DataRadix=3\n#Data\n";
    const std::string addrHex =
        "#Format=AddrHex\n#Depth=180\n#Width=12\n#AddrRadix=3\n#DataRadix=3\n#Data\n";
    struct Case {
        MemoryFormat format;
        std::string text;
        Failure failure;
    };
    const Case cases[] = {
        {MemoryFormat::QuartusHex, ":020000000400FA\n:020002000C00F0\n:00000001FF\n",
         {"':020002000C00F0' is at address 0x0002, not at the next one, 0x0001", 2}},
        {MemoryFormat::QuartusHex, ":0400000004000C00EC\n:00000001FF\n",
         {"':0400000004000C00EC' holds 4 bytes, not one word of 2", 1}},
        {MemoryFormat::QuartusHex, ":020000001000EE\n:00000001FF\n",
         {"'0x1000' is not a 12-bit word", 1}},
        {MemoryFormat::QuartusHex, ":020000000400FB\n",
         {"':020000000400FB' has a bad checksum", 1}},
        {MemoryFormat::QuartusHex, ":020000000400FA\n", {"the end record ':00000001FF' is missing", 2}},
        {MemoryFormat::XilinxMem, "@0000\n400\n@0005\n1\n",
         {"'@0005' is not the next word's address, @0001", 3}},
        {MemoryFormat::XilinxMem, "400\n@0001\n", {"'@0001' has no word after it", 2}},
        {MemoryFormat::XilinxMem, "@0 @0 1", {"'@0' has no word after it", 1}},
        {MemoryFormat::XilinxMem, "@0000\n0x400\n", {"'0x400' is not a 12-bit word", 2}},
        {MemoryFormat::XilinxMem, "@0000\n1000\n", {"'1000' is not a 12-bit word", 2}},
        {MemoryFormat::XilinxMem, "@zz 1\n", {"'@zz' is not an address", 1}},
        {MemoryFormat::XilinxMem, "1 /* 2\n", {"the comment '/*' does not end", 1}},
        {MemoryFormat::LatticeMem, "#Format=Hex\n#Width=12\n",
         {"expected the header line #Depth=..., not '#Width=12'", 2}},
        {MemoryFormat::LatticeMem, "# made by hand\n#Format=Hex\n",
         {"expected the header line #Format=..., not '#'", 1}},
        {MemoryFormat::LatticeMem, "#Format=Oct\n", {"'#Format=oct' is not Bin, Hex or AddrHex", 1}},
        {MemoryFormat::LatticeMem, "#Format=Hex\n#Depth=65537\n",
         {"'#Depth=65537' is not a depth of 0 to 65536", 2}},
        {MemoryFormat::LatticeMem, "#Format=Hex\n#Depth=0\n",
         {"'#Depth=0' is not a depth of 1 to 65536", 2}},
        {MemoryFormat::LatticeMem, "#Format=Hex\n#Depth=2\n#Width=16\n",
         {"#Width=16 is not 12 bits", 3}},
        {MemoryFormat::LatticeMem, lattice + "400\n1\n2\n", {"more words than #Depth=2", 9}},
        {MemoryFormat::LatticeMem, lattice + "400 401\n", {"expected the end of the line, not '401'", 7}},
        {MemoryFormat::LatticeMem, lattice + "1000\n", {"'1000' is not a 12-bit word", 7}},
        {MemoryFormat::LatticeMem, addrHex + "A0 03\n", {"expected ':' after the address, not '03'", 7}},
        {MemoryFormat::LatticeMem, addrHex + "B2:3B\nA0:03\n",
         {"address A0 comes before the words already given", 8}},
        {MemoryFormat::LatticeMem, addrHex + "B2:\n", {"'B2' has no word after it", 7}},
        {MemoryFormat::LatticeMem, addrHex + "B4:01\n", {"more words than #Depth=180", 7}},
        {MemoryFormat::LatticeMem, lattice.substr(0, lattice.size() - 6),
         {"expected #Data, not the end of the file", 6}},
        {MemoryFormat::Csv, "index,value\n", {"expected the header line index,value,word, not 'index,value'", 1}},
        {MemoryFormat::Csv, "index,value,word\n0,0.5,0x400\n2,0.5,0x400\n",
         {"'2' is not the next index, 1", 3}},
        {MemoryFormat::Csv, "index,value,word\n0,0.5\n", {"expected ',' and the word, not the end of the line", 2}},
        {MemoryFormat::Csv, "index,value,word\n0,0.5,0x400,1\n",
         {"expected the end of the line, not ',1'", 2}},
        {MemoryFormat::Csv, "index,value,word\n0,0.5,0x1000\n", {"'0x1000' is not a 12-bit word", 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + ": " + c.text.substr(0, 60));
        EXPECT_EQ(ReadFailure(c.format, c.text, kTc12), c.failure);
    }
}

}  // namespace
}  // namespace veltral
