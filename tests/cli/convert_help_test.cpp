// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// --help's lines made from the option table, the format table and the
// word's limits.
#include "convert_help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "convert_option_table.h"

namespace veltral::cli {
namespace {

TEST(ConvertHelp, ListsTheFormatsAndTheWordLimits) {
    const std::string& help = ConvertHelp();
    const char* const pieces[] = {
        "      --bits N             word size, 2 to 64 bits (default 16)\n",
        "  -f, --format FORMAT      grid        row, value, hex and binary, tab-separated\n"
        "                                       (default)\n"
        "                           hex         the HEX file: 0x and the hex digits\n"
        "                           bin         the BIN file: the binary digits per line\n"
        "                           table       the table file: %9.6f    0x...    digits\n"
        "                           values      the exact value of each word per line\n"
        "                           levels      the signed level of each word per line\n"
        "                           csv         index,value,word: a line a word\n"
        "                           memh        bare hex digits per line ($readmemh)\n"
        "                           memb        bare binary digits per line ($readmemb)\n"
        "                           xilinx-mem  @0000 and the hex words (updatemem)\n"
        "                           c           a C header: static const uintW_t NAME[]\n"
        "                           npy         numpy .npy of the words (signed: levels)\n"
        "                           coe         Xilinx memory-initialisation file\n"
        "                           coe-fir     FIR filter coefficient file (radix=16;)\n"
        "                           mif         Intel memory-initialisation file\n"
        "                           lattice-mem Lattice memory-initialisation file\n"
        "                           ihex        Intel HEX: each word in ceil(N/8) bytes\n"
        "                           quartus-hex Intel HEX of word addresses (Quartus)\n"
        "                           vhdl        VHDL-2008 package NAME_pkg, constant NAME\n"
        "                           sv          SystemVerilog package NAME_pkg, NAME[]\n"
        "      --header ",
        "  -i, --input-format FORMAT  the words' file: hex, bin, table, levels, csv,\n"
        "                           memh, memb, xilinx-mem, c, npy, coe, coe-fir, mif,\n"
        "                           lattice-mem, ihex, quartus-hex, vhdl or sv (hex with\n"
        "                           or without 0x); a word wider than N bits is an error\n"
        "      --decode --value WORD",
    };
    for (const char* piece : pieces) EXPECT_NE(help.find(piece), std::string::npos) << piece;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(help.back(), '\n');
}

// --help is made from the option table: each row's usage at the left, its
// text from column 28 on (two spaces after a longer usage), the limits
// filled in, every option of the table listed once.
TEST(ConvertHelp, EveryOptionInItsRow) {
    const std::string help = ConvertHelp();
    EXPECT_EQ(help.rfind(kConvertUsage, 0), 0u);
    const char* const rows[] = {
        "\nWords:\n  -m, --mode MODE          round       nearest, halves away from zero "
        "(default)\n"
        "                           trunc       toward zero\n",
        "\n      --bits N             word size, 2 to 64 bits (default 16)\n",
        "\n      --frac F             fraction bits, -64 to 128 (default N-1, for us N):\n",
        "\n      --frac auto          the largest F with which no sample overflows, beyond\n",
        "\n      --c-type unsigned|signed  c: uintW_t hex literals (default), or for tc\n"
        "                           words intW_t decimal literals (q15 tables); npy:\n",
        "\n      --vhdl-type slv|sfixed  vhdl: the words as std_logic_vector(N-1 downto 0)\n",
        "\n      --radix hex|dec|bin  coe, coe-fir, mif: the words' digits (default hex);\n",
        "\n  -q, --quiet              leave out the line on standard error after the\n",
        "\n      --response N         instead of the words, the frequency response of the\n"
        "                           samples taken as FIR taps and of their words' values\n"
        "                           on N + 1 points, 16 to 1048576: N + 1 lines\n",
        "\n  -j, --threads N          convert on N threads, 1 to 64 (default:\n"
        "                           the processors this process may use, at most 8);\n",
        "most BYTES bytes, 4 to 2^30 (default 262144); the\n",
        "\n  -i, --input-format FORMAT  the words' file: hex, bin, table, levels, csv,\n",
        "\n      --decode --value WORD  print the value of one word, 0x199A or\n",
        "\n\n  -h, --help               show this help and exit\n"
        "  -V, --version            show the version and the licence and exit\n\nFILE \"-\"",
    };
    for (const char* row : rows) EXPECT_NE(help.find(row), std::string::npos) << row;
    for (const OptionDeclaration& option : ConvertOptionTable()) {
        std::string row = option.letter != 0 ? std::string("\n  -") + option.letter + ", "
                                             : std::string("\n      ");
        row += "--" + std::string(option.name);
        if (!option.argument.empty()) row += " " + std::string(option.argument);
        row += "  ";
        const std::size_t at = help.find(row);
        EXPECT_NE(at, std::string::npos) << row;
        EXPECT_EQ(help.find(row, at + 1), std::string::npos) << row;
    }
}

}  // namespace
}  // namespace veltral::cli
