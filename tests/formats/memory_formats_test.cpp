// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Each memory file's bytes for a few words, checked by hand, and the Intel HEX
// records of a long file checked by an independent reader.
#include "formats/memory_formats.h"

#include "formats/array_names.h"
#include "formats/c_header_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace veltral {
namespace {

std::string Write(const MemoryLayout& layout, const std::vector<std::uint64_t>& words,
                  const std::vector<double>& values = {}) {
    const auto writer = MakeMemoryFileWriter(layout);
    std::string out;
    writer->begin(out, words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        writer->append(out, i + 1, i < values.size() ? values[i] : 0.0, words[i]);
    }
    writer->finish(out);
    return out;
}

MemoryLayout Layout(MemoryFormat format, WordFormat word = {12, 11, WordCode::TwosComplement}) {
    MemoryLayout layout;
    layout.format = format;
    layout.word = word;
    layout.arrayName = "coeffs";
    return layout;
}

const std::vector<std::uint64_t> kWords12 = {0x400, 0xC00, 0x7FF, 0x001};
const std::vector<double> kValues = {0.5, -0.5, 1.5, 0.0004};

TEST(MemoryFormats, LineFormatsOfTwelveBitWords) {
    struct Case {
        MemoryFormat format;
        bool header;
        std::string text;
    };
    const Case cases[] = {
        {MemoryFormat::Hex, false, "0x400\n0xC00\n0x7FF\n0x001\n"},
        {MemoryFormat::Bin, false, "010000000000\n110000000000\n011111111111\n000000000001\n"},
        {MemoryFormat::Table, false,
         " 0.500000    0x400    010000000000\n-0.500000    0xC00    110000000000\n"
         " 1.500000    0x7FF    011111111111\n 0.000400    0x001    000000000001\n"},
        {MemoryFormat::Grid, false,
         "1\t 0.5\t0x400\t010000000000\n2\t-0.5\t0xC00\t110000000000\n"
         "3\t 1.5\t0x7FF\t011111111111\n4\t 0.0004\t0x001\t000000000001\n"},
        {MemoryFormat::Memh, false, "400\nC00\n7FF\n001\n"},
        {MemoryFormat::Memh, true,
         "// 12-bit two's complement words, 11 fraction bits, mode round, overflow saturate\n"
         "400\nC00\n7FF\n001\n"},
        {MemoryFormat::Memb, false, "010000000000\n110000000000\n011111111111\n000000000001\n"},
        {MemoryFormat::Levels, false, "1024\n-1024\n2047\n1\n"},
        {MemoryFormat::Coe, false,
         "; 12-bit two's complement words, 11 fraction bits, mode round, overflow saturate\n"
         "memory_initialization_radix=16;\nmemory_initialization_vector=\n400,\nC00,\n7FF,\n"
         "001;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)) + (c.header ? " --header" : ""));
        MemoryLayout layout = Layout(c.format);
        layout.header = c.header;
        EXPECT_EQ(Write(layout, kWords12, kValues), c.text);
    }
}

TEST(MemoryFormats, DigitsFollowTheWordSize) {
    struct Case {
        int bits;
        std::uint64_t word;
        std::string memh;
        std::string memb;
    };
    const Case cases[] = {
        {2, 0x2, "2\n", "10\n"},
        {5, 0x11, "11\n", "10001\n"},
        {16, 0x8001, "8001\n", "1000000000000001\n"},
        {17, 0x10000, "10000\n", "10000000000000000\n"},
        {32, 0xDEADBEEF, "DEADBEEF\n", "11011110101011011011111011101111\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const WordFormat word{c.bits, 0, WordCode::TwosComplement};
        EXPECT_EQ(Write(Layout(MemoryFormat::Memh, word), {c.word}), c.memh);
        EXPECT_EQ(Write(Layout(MemoryFormat::Memb, word), {c.word}), c.memb);
        EXPECT_EQ(Write(Layout(MemoryFormat::Hex, word), {c.word}), "0x" + c.memh);
    }
}

// The window's word keeps the result files' exact lines, CR LF included.
TEST(MemoryFormats, SixteenBitLinesAreTheResultFiles) {
    MemoryLayout layout = Layout(MemoryFormat::Table, {});
    layout.eol = LineEnd::CrLf;
    EXPECT_EQ(Write(layout, {0x8CCD}, {-0.1}), "-0.100000    0x8CCD    1000110011001101\r\n");
    layout.format = MemoryFormat::Grid;
    EXPECT_EQ(Write(layout, {0x0CCD}, {0.1}), "1\t 0.1\t0x0CCD\t0000110011001101\r\n");
}

TEST(MemoryFormats, CHeader) {
    const std::vector<std::uint64_t> words = {0x400, 0xC00, 0x7FF, 0x001, 0x002,
                                              0x003, 0x004, 0x005, 0x006, 0xFFF};
    EXPECT_EQ(Write(Layout(MemoryFormat::C), words),
              "/* coeffs: 12-bit two's complement words, 11 fraction bits, mode round, overflow "
              "saturate. Written by veltral-convert. */\n"
              "#ifndef COEFFS_H\n"
              "#define COEFFS_H\n"
              "\n"
              "#include <stdint.h>\n"
              "\n"
              "static const uint16_t coeffs[10] = {\n"
              "    0x400, 0xC00, 0x7FF, 0x001, 0x002, 0x003, 0x004, 0x005,\n"
              "    0x006, 0xFFF\n"
              "};\n"
              "\n"
              "#endif\n");

    struct Case {
        int bits;
        std::size_t count;
        std::string declaration;
        std::string body;
    };
    const Case cases[] = {
        {8, 1, "static const uint8_t coeffs[1] = {\n", "    0x01\n};\n"},
        {9, 8, "static const uint16_t coeffs[8] = {\n",
         "    0x001, 0x001, 0x001, 0x001, 0x001, 0x001, 0x001, 0x001\n};\n"},
        {17, 9, "static const uint32_t coeffs[9] = {\n",
         "    0x00001, 0x00001, 0x00001, 0x00001, 0x00001, 0x00001, 0x00001, 0x00001,\n"
         "    0x00001\n};\n"},
        {32, 0, "/* No samples: no array. */\n", "\n#endif\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::string text =
            Write(Layout(MemoryFormat::C, {c.bits, 0, WordCode::TwosComplement}),
                  std::vector<std::uint64_t>(c.count, 1));
        EXPECT_NE(text.find("#include <stdint.h>\n\n" + c.declaration + c.body), std::string::npos)
            << text;
    }
}

TEST(MemoryFormats, Mif) {
    EXPECT_EQ(Write(Layout(MemoryFormat::Mif), {0x400, 0xC00, 0x7FF}),
              "-- 12-bit two's complement words, 11 fraction bits, mode round, overflow saturate\n"
              "DEPTH = 3;\n"
              "WIDTH = 12;\n"
              "ADDRESS_RADIX = HEX;\n"
              "DATA_RADIX = HEX;\n"
              "CONTENT BEGIN\n"
              "0 : 400;\n"
              "1 : C00;\n"
              "2 : 7FF;\n"
              "END;\n");
    // The addresses take as many digits as the last one needs.
    const std::string seventeen =
        Write(Layout(MemoryFormat::Mif), std::vector<std::uint64_t>(17, 0xABC));
    EXPECT_NE(seventeen.find("DEPTH = 17;\n"), std::string::npos);
    EXPECT_NE(seventeen.find("CONTENT BEGIN\n00 : ABC;\n"), std::string::npos);
    EXPECT_NE(seventeen.find("\n10 : ABC;\nEND;\n"), std::string::npos);
}

// Every address has as many hex digits as the last one needs: one through
// 16 words, two from 17, three from 257.
TEST(MemoryFormats, MifAddressesAtTheDigitBoundaries) {
    struct Row {
        std::size_t count;
        std::string first;
        std::string last;
    };
    const Row rows[] = {
        {1, "0", "0"}, {16, "0", "F"}, {17, "00", "10"}, {256, "00", "FF"}, {257, "000", "100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        const std::string text =
            Write(Layout(MemoryFormat::Mif), std::vector<std::uint64_t>(row.count, 0x123));
        const std::size_t begin = text.find("CONTENT BEGIN\n") + 14;
        const std::size_t end = text.find("END;\n");
        ASSERT_LT(begin, end);
        std::vector<std::string> addresses;
        for (std::size_t at = begin; at < end; at = text.find('\n', at) + 1) {
            const std::string line = text.substr(at, text.find('\n', at) - at);
            ASSERT_EQ(line.substr(line.find(' ')), " : 123;") << line;
            addresses.push_back(line.substr(0, line.find(' ')));
        }
        ASSERT_EQ(addresses.size(), row.count);
        EXPECT_EQ(addresses.front(), row.first);
        EXPECT_EQ(addresses.back(), row.last);
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            ASSERT_EQ(addresses[i].size(), row.first.size()) << i;
            ASSERT_EQ(std::stoul(addresses[i], nullptr, 16), i);
        }
    }
}

// A line's address and word beyond the eight hex digits written at once:
// addresses of files of 2^32 words and more, words of more than 32 bits.
TEST(MemoryFormats, MifLinesOfHugeFilesAndWideWords) {
    struct Row {
        std::uint64_t count;
        std::uint64_t row;
        int bits;
        std::uint64_t word;
        const char* line;
    };
    const Row rows[] = {
        {std::uint64_t{1} << 32, std::uint64_t{1} << 32, 16, 0xABCD, "FFFFFFFF : ABCD;\n"},
        {(std::uint64_t{1} << 32) + 1, 1, 16, 0x0001, "000000000 : 0001;\n"},
        {(std::uint64_t{1} << 32) + 1, (std::uint64_t{1} << 32) + 1, 16, 0x8000,
         "100000000 : 8000;\n"},
        {16, 16, 32, 0x89ABCDEF, "F : 89ABCDEF;\n"},
        {17, 17, 36, 0xF12345678, "10 : F12345678;\n"},
        {~std::uint64_t{0}, 0xFEDCBA9876543210, 64, 0x0123456789ABCDEF,
         "FEDCBA987654320F : 0123456789ABCDEF;\n"},
        {5, 3, 2, 0x3, "2 : 3;\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const auto writer = MakeMemoryFileWriter(
            Layout(MemoryFormat::Mif, WordFormat{row.bits, row.bits - 1, WordCode::SignMagnitude}));
        std::string header;
        writer->begin(header, row.count);
        std::string line(writer->wordTextMax(), '\0');
        line.resize(static_cast<std::size_t>(writer->putWord(line.data(), row.row, 0.0, row.word) -
                                             line.data()));
        EXPECT_EQ(line, row.line);
    }
}

TEST(MemoryFormats, CoeAndMifWithoutWords) {
    EXPECT_EQ(Write(Layout(MemoryFormat::Coe), {}),
              "; 12-bit two's complement words, 11 fraction bits, mode round, overflow saturate\n"
              "memory_initialization_radix=16;\nmemory_initialization_vector=\n;\n");
    EXPECT_NE(Write(Layout(MemoryFormat::Mif), {}).find("DEPTH = 0;\n"), std::string::npos);
}

TEST(MemoryFormats, IntelHexRecords) {
    MemoryLayout layout = Layout(MemoryFormat::Ihex, {16, 15, WordCode::SignMagnitude});
    EXPECT_EQ(Write(layout, {0x1234, 0xABCD}), ":040000003412CDAB3E\n:00000001FF\n");
    layout.byteOrder = ByteOrder::Big;
    EXPECT_EQ(Write(layout, {0x1234, 0xABCD}), ":040000001234ABCD3E\n:00000001FF\n");
    layout.eol = LineEnd::CrLf;
    EXPECT_EQ(Write(layout, {}), ":00000001FF\r\n");
    // Nine 2-byte words: a full record of 16 bytes, then one of 2 at 0x0010.
    layout = Layout(MemoryFormat::Ihex);
    EXPECT_EQ(Write(layout, std::vector<std::uint64_t>(9, 0x7FF)),
              ":10000000FF07FF07FF07FF07FF07FF07FF07FF07C0\n"
              ":02001000FF07E8\n"
              ":00000001FF\n");
}

// An independent reader: every record well formed with a right checksum,
// data records of at most 16 bytes that never cross a 64 KiB block, and the
// bytes laid down where the extended linear address puts them.
std::vector<std::uint8_t> ReadIntelHex(const std::string& text, int& addressRecords) {
    std::vector<std::uint8_t> memory;
    std::uint32_t upper = 0;
    bool ended = false;
    addressRecords = 0;
    std::size_t pos = 0;
    auto byteAt = [&](const std::string& line, std::size_t i) {
        return static_cast<std::uint8_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
    };
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        EXPECT_NE(end, std::string::npos);
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        EXPECT_FALSE(ended) << "a record after the end record";
        EXPECT_EQ(line[0], ':');
        EXPECT_EQ(line.size() % 2, 1u);
        const std::size_t size = (line.size() - 1) / 2;
        unsigned sum = 0;
        for (std::size_t i = 0; i < size; ++i) sum += byteAt(line, i);
        EXPECT_EQ(sum & 0xFF, 0u) << line;
        const std::size_t count = byteAt(line, 0);
        EXPECT_EQ(count + 5, size) << line;
        const std::uint32_t address = (std::uint32_t{byteAt(line, 1)} << 8) | byteAt(line, 2);
        const int type = byteAt(line, 3);
        if (type == 0x00) {
            EXPECT_LE(count, 16u);
            EXPECT_LE(address + count, 0x10000u) << line;
            const std::size_t at = (std::size_t{upper} << 16) + address;
            if (memory.size() < at + count) memory.resize(at + count);
            for (std::size_t i = 0; i < count; ++i) memory[at + i] = byteAt(line, 4 + i);
        } else if (type == 0x04) {
            EXPECT_EQ(count, 2u);
            upper = (std::uint32_t{byteAt(line, 4)} << 8) | byteAt(line, 5);
            ++addressRecords;
        } else {
            EXPECT_EQ(type, 0x01) << line;
            EXPECT_EQ(line, ":00000001FF");
            ended = true;
        }
    }
    EXPECT_TRUE(ended);
    return memory;
}

TEST(MemoryFormats, IntelHexPastSixtyFourKibibytes) {
    std::vector<std::uint64_t> words;
    for (std::uint32_t i = 0; i < 50000; ++i) words.push_back((i * 2654435761u) & 0xFFFFFF);
    for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        SCOPED_TRACE(order == ByteOrder::Little ? "little" : "big");
        MemoryLayout layout = Layout(MemoryFormat::Ihex, {24, 23, WordCode::TwosComplement});
        layout.byteOrder = order;
        int addressRecords = 0;
        const std::vector<std::uint8_t> memory = ReadIntelHex(Write(layout, words), addressRecords);
        EXPECT_EQ(addressRecords, 2);  // 150000 bytes reach the blocks 1 and 2
        ASSERT_EQ(memory.size(), 3 * words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::uint32_t word = 0;
            for (std::size_t b = 0; b < 3; ++b) {
                const std::size_t place = order == ByteOrder::Little ? b : 2 - b;
                word |= std::uint32_t{memory[3 * i + b]} << (8 * place);
            }
            ASSERT_EQ(word, words[i]) << "word " << i;
        }
    }
}

TEST(MemoryFormats, ArrayNames) {
    struct Case {
        std::string file;
        std::string name;
    };
    const Case cases[] = {
        {"/d/lowpass-fir.dat", "lowpass_fir"},
        {"sine.dat", "sine"},
        {"wave.data.txt", "wave_data"},
        {"2024 taps.txt", "samples_2024_taps"},
        {"int.dat", "int_"},
        {"-", "samples"},
        {"", "samples"},
        {".hidden", "_hidden"},
        {"d.d/noext", "noext"},
        {"\xD0\xBA\xD0\xBE\xD1\x8D\xD1\x84.dat", "________"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArrayNameFor(MemoryFormat::C, c.file), c.name) << c.file;
        EXPECT_TRUE(IsCIdentifier(ArrayNameFor(MemoryFormat::C, c.file))) << c.file;
    }
    for (const char* bad : {"", "1a", "a-b", "int", "static", "class", "a b"}) {
        EXPECT_FALSE(IsCIdentifier(bad)) << bad;
    }
    for (const char* good : {"a", "_x1", "Taps_2"}) EXPECT_TRUE(IsCIdentifier(good)) << good;
}

TEST(MemoryFormats, NamesAndLineEnds) {
    for (int i = 0; i <= static_cast<int>(MemoryFormat::Npy); ++i) {
        const auto format = static_cast<MemoryFormat>(i);
        EXPECT_EQ(ParseMemoryFormat(MemoryFormatName(format)), format);
        const bool resultFile = format == MemoryFormat::Hex || format == MemoryFormat::Bin ||
                                format == MemoryFormat::Table || format == MemoryFormat::Csv;
        EXPECT_EQ(DefaultLineEnd(format), resultFile ? LineEnd::CrLf : LineEnd::Lf);
    }
    EXPECT_FALSE(ParseMemoryFormat("HEX"));
}

}  // namespace
}  // namespace veltral

namespace veltral {
namespace {

const std::vector<std::uint64_t> kTc18Words = {0x10000, 0x20000, 0x3FFFF, 0x00001};

TEST(MemoryFormats, RadixAndFirCoefficientFiles) {
    struct Case {
        MemoryFormat format;
        WordFormat word;
        Radix radix;
        std::string text;
    };
    const WordFormat tc18{18, 17, WordCode::TwosComplement};
    const Case cases[] = {
        {MemoryFormat::CoeFir, tc18, Radix::Hex,
         "; 18-bit two's complement words, 17 fraction bits, mode round, overflow saturate\n"
         "radix=16;\ncoefdata=\n10000,\nE0000,\nFFFFF,\n00001;\n"},
        {MemoryFormat::CoeFir, tc18, Radix::Dec,
         "; 18-bit two's complement words, 17 fraction bits, mode round, overflow saturate\n"
         "radix=10;\ncoefdata=\n65536,\n-131072,\n-1,\n1;\n"},
        {MemoryFormat::CoeFir, tc18, Radix::Bin,
         "; 18-bit two's complement words, 17 fraction bits, mode round, overflow saturate\n"
         "radix=2;\ncoefdata=\n010000000000000000,\n100000000000000000,\n111111111111111111,\n"
         "000000000000000001;\n"},
        {MemoryFormat::CoeFir,
         {18, 17, WordCode::SignMagnitude},
         Radix::Hex,
         "; 18-bit sign-magnitude words, 17 fraction bits, mode round, overflow saturate\n"
         "radix=16;\ncoefdata=\n10000,\n20000,\n3FFFF,\n00001;\n"},
        {MemoryFormat::Coe, tc18, Radix::Dec,
         "; 18-bit two's complement words, 17 fraction bits, mode round, overflow saturate\n"
         "memory_initialization_radix=10;\nmemory_initialization_vector=\n65536,\n-131072,\n-1,\n1;"
         "\n"},
        {MemoryFormat::Coe,
         {18, 17, WordCode::OffsetBinary},
         Radix::Dec,
         "; 18-bit offset binary words, 17 fraction bits, mode round, overflow saturate\n"
         "memory_initialization_radix=10;\nmemory_initialization_vector=\n65536,\n131072,\n262143,"
         "\n"
         "1;\n"},
        {MemoryFormat::Coe, tc18, Radix::Bin,
         "; 18-bit two's complement words, 17 fraction bits, mode round, overflow saturate\n"
         "memory_initialization_radix=2;\nmemory_initialization_vector=\n010000000000000000,\n"
         "100000000000000000,\n111111111111111111,\n000000000000000001;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryLayout layout = Layout(c.format, c.word);
        layout.radix = c.radix;
        EXPECT_EQ(Write(layout, kTc18Words), c.text);
    }
    struct MifCase {
        WordFormat word;
        Radix radix;
        std::string radixLine;
        std::string firstWord;
    };
    const MifCase mifs[] = {
        {tc18, Radix::Dec, "DATA_RADIX = DEC;", "0 : 65536;\n1 : -131072;\n"},
        {{18, 17, WordCode::SignMagnitude}, Radix::Dec, "DATA_RADIX = DEC;", "0 : 65536;\n1 : -0;\n"},
        {{18, 17, WordCode::OffsetBinary}, Radix::Dec, "DATA_RADIX = UNS;", "0 : 65536;\n1 : 131072;\n"},
        {{18, 18, WordCode::Unsigned}, Radix::Dec, "DATA_RADIX = UNS;", "0 : 65536;\n1 : 131072;\n"},
        {tc18, Radix::Bin, "DATA_RADIX = BIN;", "0 : 010000000000000000;\n"},
    };
    for (const MifCase& c : mifs) {
        SCOPED_TRACE(c.radixLine + " " + DescribeWords(c.word));
        MemoryLayout layout = Layout(MemoryFormat::Mif, c.word);
        layout.radix = c.radix;
        const std::string text = Write(layout, kTc18Words);
        EXPECT_NE(text.find("ADDRESS_RADIX = HEX;\n" + c.radixLine + "\nCONTENT BEGIN\n" + c.firstWord),
                  std::string::npos)
            << text;
    }
}

TEST(MemoryFormats, SignedAndWideCHeaders) {
    MemoryLayout layout = Layout(MemoryFormat::C, {16, 15, WordCode::TwosComplement});
    layout.cType = CType::Signed;
    const std::string q15 = Write(layout, {0x7FFF, 0x8000, 0xFFFF, 0x0000});
    EXPECT_NE(q15.find("static const int16_t coeffs[4] = {\n    32767, -32768, -1, 0\n};\n"),
              std::string::npos)
        << q15;
    layout.word = {64, 63, WordCode::TwosComplement};
    EXPECT_NE(Write(layout, {0x8000000000000000u, 0x7FFFFFFFFFFFFFFFu})
                  .find("static const int64_t coeffs[2] = {\n    (-9223372036854775807 - 1), "
                        "9223372036854775807\n};\n"),
              std::string::npos);
    layout.word = {33, 0, WordCode::TwosComplement};
    EXPECT_NE(Write(layout, {0x1FFFFFFFFu}).find("int64_t coeffs[1] = {\n    -1\n"), std::string::npos);
    layout.cType = CType::Unsigned;
    EXPECT_NE(Write(layout, {0x1FFFFFFFFu}).find("uint64_t coeffs[1] = {\n    0x1FFFFFFFF\n"),
              std::string::npos);
}

TEST(MemoryFormats, HdlPackages) {
    MemoryLayout layout = Layout(MemoryFormat::Vhdl, {12, 11, WordCode::TwosComplement});
    EXPECT_EQ(Write(layout, {0x400, 0xC00, 0x7FF}),
              "-- coeffs: 12-bit two's complement words, 11 fraction bits, mode round, overflow "
              "saturate.\n"
              "-- Written by veltral-convert.\n"
              "library ieee;\n"
              "use ieee.std_logic_1164.all;\n"
              "\n"
              "package coeffs_pkg is\n"
              "  type coeffs_t is array (0 to 2) of std_logic_vector(11 downto 0);\n"
              "  constant coeffs : coeffs_t := (\n"
              "    x\"400\", x\"C00\", x\"7FF\"\n"
              "  );\n"
              "end package coeffs_pkg;\n");
    layout.word = {5, 4, WordCode::TwosComplement};
    EXPECT_NE(Write(layout, {0x11}).find("  constant coeffs : coeffs_t := (\n    0 => \"10001\"\n  );\n"),
              std::string::npos);
    EXPECT_NE(Write(layout, {}).find("package coeffs_pkg is\n  -- No samples: no array.\nend package"),
              std::string::npos);

    layout.format = MemoryFormat::Sv;
    layout.word = {12, 11, WordCode::TwosComplement};
    EXPECT_EQ(Write(layout, {0x400, 0xC00, 0x7FF}),
              "// coeffs: 12-bit two's complement words, 11 fraction bits, mode round, overflow "
              "saturate. Written by veltral-convert.\n"
              "package coeffs_pkg;\n"
              "  localparam logic [11:0] coeffs [3] = '{\n"
              "    12'h400, 12'hC00, 12'h7FF\n"
              "  };\n"
              "endpackage : coeffs_pkg\n");
    // Lines stay within about 80 columns.
    const std::string many = Write(layout, std::vector<std::uint64_t>(20, 0x123));
    EXPECT_NE(many.find("'{\n    12'h123, 12'h123, 12'h123, 12'h123, 12'h123, 12'h123, 12'h123, "
                        "12'h123,\n    12'h123,"),
              std::string::npos)
        << many;
}

TEST(MemoryFormats, ExactValues) {
    const MemoryLayout layout = Layout(MemoryFormat::Values, {16, 15, WordCode::SignMagnitude});
    EXPECT_EQ(Write(layout, {0x0001, 0xFFFF, 0x199A, 0x0000}),
              "0.000030517578125\n-0.999969482421875\n0.20001220703125\n0\n");
}

// Levels are signed in every code: value = level * 2^-F.
TEST(MemoryFormats, LevelsOfEveryCode) {
    struct Case {
        WordFormat word;
        std::vector<std::uint64_t> words;
        std::string text;
    };
    const Case cases[] = {
        {{16, 15, WordCode::SignMagnitude}, {0x0001, 0xFFFF, 0x8000, 0x0000}, "1\n-32767\n-0\n0\n"},
        {{8, 7, WordCode::OffsetBinary}, {0x00, 0xFF, 0x80, 0x7F}, "-128\n127\n0\n-1\n"},
        {{8, 8, WordCode::Unsigned}, {0xFF, 0x00, 0x80}, "255\n0\n128\n"},
        {{64, 63, WordCode::TwosComplement},
         {0x8000000000000000u, ~0ull, 0x7FFFFFFFFFFFFFFFu},
         "-9223372036854775808\n-1\n9223372036854775807\n"},
        {{64, -3, WordCode::Unsigned}, {~0ull}, "18446744073709551615\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DescribeWords(c.word));
        EXPECT_EQ(Write(Layout(MemoryFormat::Levels, c.word), c.words), c.text);
    }
}

TEST(MemoryFormats, HdlArrayNames) {
    struct Case {
        MemoryFormat format;
        std::string file;
        std::string name;
    };
    const Case cases[] = {
        {MemoryFormat::Vhdl, "/d/lowpass-fir.dat", "lowpass_fir"},
        {MemoryFormat::Vhdl, "a--b_.dat", "a_b"},
        {MemoryFormat::Vhdl, ".hidden", "hidden"},
        {MemoryFormat::Vhdl, "2024 taps.txt", "samples_2024_taps"},
        {MemoryFormat::Vhdl, "Signal.dat", "samples_Signal"},
        {MemoryFormat::Vhdl, "---", "samples"},
        {MemoryFormat::Sv, "/d/lowpass-fir.dat", "lowpass_fir"},
        {MemoryFormat::Sv, "logic.dat", "logic_"},
        {MemoryFormat::Sv, ".hidden", "_hidden"},
        {MemoryFormat::Sv, "7.dat", "samples_7"},
        {MemoryFormat::Sv, "-", "samples"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArrayNameFor(c.format, c.file), c.name) << c.file;
        EXPECT_TRUE(IsArrayName(c.format, ArrayNameFor(c.format, c.file))) << c.file;
    }
    for (const char* bad : {"", "_a", "a_", "a__b", "1a", "SIGNAL", "package", "a-b"}) {
        EXPECT_FALSE(IsArrayName(MemoryFormat::Vhdl, bad)) << bad;
    }
    for (const char* bad : {"", "1a", "logic", "module", "a-b"}) {
        EXPECT_FALSE(IsArrayName(MemoryFormat::Sv, bad)) << bad;
    }
    for (const char* good : {"_a", "a$b", "Logic"}) EXPECT_TRUE(IsArrayName(MemoryFormat::Sv, good)) << good;
    EXPECT_TRUE(IsArrayName(MemoryFormat::Vhdl, "Taps_2"));
}

}  // namespace
}  // namespace veltral
