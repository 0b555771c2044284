// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// --help's lines made from the format table and the word's limits.
#include "convert_help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace veltral::cli {
namespace {

TEST(ConvertHelp, ListsTheFormatsAndTheWordLimits) {
    const std::string& help = ConvertHelp();
    const char* const pieces[] = {
        "      --bits N             word size, 2 to 64 bits (default 16)\n",
        "  -f, --format FORMAT      grid     row, value, hex and binary, tab-separated\n"
        "                                    (default)\n"
        "                           hex      the HEX file: 0x and the hex digits\n"
        "                           bin      the BIN file: the binary digits per line\n"
        "                           table    the table file: %9.6f    0x...    digits\n"
        "                           values   the exact value of each word per line\n"
        "                           memh     bare hex digits per line ($readmemh)\n"
        "                           memb     bare binary digits per line ($readmemb)\n"
        "                           c        a C header: static const uintW_t NAME[]\n"
        "                           coe      Xilinx memory-initialisation file\n"
        "                           coe-fir  FIR filter coefficient file (radix=16;)\n"
        "                           mif      Intel memory-initialisation file\n"
        "                           ihex     Intel HEX: each word in ceil(N/8) bytes\n"
        "                           vhdl     VHDL-2008 package NAME_pkg, constant NAME\n"
        "                           sv       SystemVerilog package NAME_pkg, NAME[]\n"
        "      --header ",
        "  -i, --input-format FORMAT  the words' file: hex, bin, table, memh, memb, c,\n"
        "                           coe, coe-fir, mif, ihex, vhdl or sv (hex with or\n"
        "                           without 0x); a word wider than N bits is an error\n"
        "      --decode --value WORD",
    };
    for (const char* piece : pieces) EXPECT_NE(help.find(piece), std::string::npos) << piece;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace
}  // namespace veltral::cli
