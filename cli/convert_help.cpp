// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_help.h"

#include <algorithm>
#include <string>

#include "convert_options.h"
#include "formats/format_table.h"
#include "formats/word_reader.h"
#include "words/word_format.h"

namespace veltral::cli {

const char* const kConvertUsage =
    "usage: veltral-convert [WORD] [-f FORMAT] [-o OUT] [--eol crlf|lf] [--stats]\n"
    "                       [-j N] [FILE|-]\n"
    "       veltral-convert [WORD] --value TEXT [--value TEXT ...]\n"
    "       veltral-convert [WORD] [--stats] --all FILE\n"
    "       veltral-convert --decode -i FORMAT [WORD] [-f FORMAT] [-o OUT] [FILE|-]\n"
    "       veltral-convert --decode [WORD] --value WORD [--value WORD ...]\n"
    "WORD:  [-m MODE] [--bits N] [--frac F|auto] [--code sm|tc|ob|us]\n"
    "       [--overflow saturate|wrap|error]\n";

namespace {

// The help's lines are at most this long.
constexpr std::size_t kHelpWidth = 80;
// Where the texts of the options begin.
constexpr std::string_view kHelpIndent = "                           ";
// The width of the format names' column, "coe-fir" and two spaces.
constexpr std::size_t kNameColumn = 9;

// The help in pieces, between the lines made from the word limits and the
// format table.
constexpr std::string_view kIntroToModes =
    "Converts decimal samples (separated by white space) into fixed-point code\n"
    "words, and words back into their exact values. By default the words are\n"
    "16-bit sign-magnitude: bit 15 the sign, bits 14..0 the magnitude in units of\n"
    "2^-15; magnitudes of 1 or more give 0x7FFF (0xFFFF when negative).\n"
    "\n"
    "Words:\n"
    "  -m, --mode MODE          round       nearest, halves away from zero (default)\n"
    "                           trunc       toward zero\n"
    "                           convergent  nearest, halves to even\n"
    "                           nearest     nearest, halves toward +infinity\n"
    "                           half-zero   nearest, halves toward zero\n"
    "                           half-down   nearest, halves toward -infinity\n"
    "                           half-odd    nearest, halves to odd\n"
    "                           floor       toward -infinity\n"
    "                           ceil        toward +infinity\n";

constexpr std::string_view kFracToOutput =
    "      --frac F             fraction bits, 0 to N-1, for us 0 to N (default the\n"
    "                           largest): a unit is 2^-F\n"
    "      --frac auto          the largest F with which no sample overflows; F is\n"
    "                           told on standard error (--frac auto --bits 16 on\n"
    "                           samples up to 2.5 chooses 13)\n"
    "      --code CODE          sm  sign-magnitude: bit N-1 the sign (default)\n"
    "                           tc  two's complement\n"
    "                           ob  offset binary: two's complement, top bit inverted\n"
    "                           us  unsigned: 0 to 2^N-1 units\n"
    "      --overflow WHAT      for values beyond the range:\n"
    "                           saturate  the nearest end of the range (default)\n"
    "                           wrap      keep the low N bits (sm: the magnitude\n"
    "                                     modulo 2^(N-1))\n"
    "                           error     stop with exit status 1, writing nothing\n"
    "\n"
    "Output (hex digits upper-case, ceil(N/4) of them; N binary digits):\n";

constexpr std::string_view kLayoutToDecode =
    "      --header             memh, memb: begin with a // line naming the words\n"
    "      --name NAME          c, vhdl, sv: the array's name (default: from FILE's\n"
    "                           name)\n"
    "      --c-type unsigned|signed  c: uintW_t hex literals (default), or for tc\n"
    "                           words intW_t decimal literals (q15 tables)\n"
    "      --radix hex|dec|bin  coe, coe-fir, mif: the words' digits (default hex);\n"
    "                           dec writes levels, signed for sm and tc (-16384),\n"
    "                           unsigned words for ob and us\n"
    "      --byte-order little|big  ihex: a word's bytes, least significant first\n"
    "                           (default) or most significant first\n"
    "  -o, --output OUT         write to OUT (replaced atomically) instead of\n"
    "                           standard output; OUT \"-\" is standard output\n"
    "      --eol crlf|lf        line ends (default: crlf for hex, bin and table,\n"
    "                           lf for the others)\n"
    "      --stats              after the output, print to standard error the\n"
    "                           number of samples, how many saturated (or\n"
    "                           wrapped) and where, the largest, mean and RMS\n"
    "                           error in LSB and the SQNR in dB\n"
    "  -q, --quiet              leave out the line on standard error after the\n"
    "                           output that tells how many samples saturated (or\n"
    "                           wrapped) and the first one's line\n"
    "      --value TEXT         convert one typed value and print \"HEX BIN\"; for the\n"
    "                           default word values beyond -1..1 are limited to it;\n"
    "                           may be given several times\n"
    "      --all FILE           write FILE's -hex, -bin and -tab .dat files beside it\n"
    "\n"
    "Speed:\n"
    "  -j, --threads N          convert on N threads, 1 to 64 (default: the number\n"
    "                           of cores, at most 8); the output is the same for\n"
    "                           any N; small inputs and typed input use one\n"
    "      --chunk-size BYTES   for testing: the input is cut into chunks of at\n"
    "                           most BYTES bytes, 4 to 2^30 (default 262144); the\n"
    "                           output is the same for any size\n"
    "\n"
    "Reading words back:\n"
    "      --decode             read words and write the values they stand for\n"
    "                           (-f values by default: 0x4000 is 0.5, 2^-15 is\n"
    "                           0.000030517578125), or any output format\n";

constexpr std::string_view kDecodeValueToEnd =
    "      --decode --value WORD  print the value of one word, 0x199A or\n"
    "                           0b0001100110011010 (0.20001220703125)\n"
    "\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "FILE \"-\" or no FILE reads standard input. A progress line appears on a\n"
    "terminal while an input of more than 64 MiB is read. Exit status: 0 success,\n"
    "1 an input, output or conversion error, or a value that does not fit with\n"
    "--overflow error, 2 a usage error.\n";

// "  -f, --format FORMAT      grid     row, ...": every format, its name and
// what it is, the default told.
std::string FormatLines() {
    std::string lines;
    const std::string_view option = "  -f, --format FORMAT      ";
    for (const FormatRow& row : FormatRows()) {
        std::string first(lines.empty() ? option : kHelpIndent);
        first += row.name;
        first.append(kNameColumn - std::min(row.name.size(), kNameColumn - 1), ' ');
        std::string summary(row.summary);
        if (row.format == ConvertOptions().format) summary += " (default)";
        lines += WrapText(summary, first, std::string(kHelpIndent) + std::string(kNameColumn, ' '),
                          kHelpWidth);
    }
    return lines;
}

std::string MakeHelp() {
    std::string help(kIntroToModes);
    help += "      --bits N             word size, " + std::to_string(WordFormat::kMinBits) +
            " to " + std::to_string(WordFormat::kMaxBits) + " bits (default " +
            std::to_string(WordFormat().bits) + ")\n";
    help += kFracToOutput;
    help += FormatLines();
    help += kLayoutToDecode;
    const std::string readable =
        FormatNameList([](const FormatRow& row) { return IsReadableFormat(row.format); });
    help += WrapText("the words' file: " + readable +
                         " (hex with or without 0x); a word wider than N bits is an error",
                     "  -i, --input-format FORMAT  ", kHelpIndent, kHelpWidth);
    help += kDecodeValueToEnd;
    return help;
}

}  // namespace

const std::string& ConvertHelp() {
    static const std::string help = MakeHelp();
    return help;
}

}  // namespace veltral::cli
