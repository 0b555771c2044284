// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_option_table.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "analysis/frequency_response.h"
#include "convert_choices.h"
#include "formats/array_names.h"
#include "formats/format_table.h"
#include "formats/word_reader.h"

namespace veltral::cli {
namespace {

constexpr unsigned long long kMaxChunkBytes = 1ull << 30;

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The names of `choices`, for the shell to complete.
template <typename Choice, std::size_t N>
std::vector<std::string_view> NamesOf(const Choice (&choices)[N],
                                      std::string_view (*name)(Choice) noexcept) {
    std::vector<std::string_view> names;
    for (const Choice choice : choices) names.push_back(name(choice));
    return names;
}

// The names of the formats written (-f), or of those read back (-i).
template <bool readBack>
std::vector<std::string_view> FormatNames() {
    std::vector<std::string_view> names;
    for (const FormatRow& row : FormatRows()) {
        if (!readBack || IsReadableFormat(row.format)) names.push_back(row.name);
    }
    return names;
}

// The width of the format names' column: the longest, "quartus-hex", and a space.
constexpr std::size_t kFormatNameColumn = 12;

// -f: a row for every format, its name and what it is, the default told.
std::string FormatRowsHelp(std::string_view first, std::string_view next, std::size_t width) {
    const MemoryFormat written = ConvertChoices().outputFormat();
    std::string lines;
    for (const FormatRow& row : FormatRows()) {
        std::string start(lines.empty() ? first : next);
        start += row.name;
        start.append(kFormatNameColumn - std::min(row.name.size(), kFormatNameColumn - 1), ' ');
        std::string summary(row.summary);
        if (row.format == written) summary += " (default)";
        lines += WrapText(summary, start, std::string(next) + std::string(kFormatNameColumn, ' '),
                          width);
    }
    return lines;
}

// -i: the formats read back.
std::string InputFormatHelp(std::string_view first, std::string_view next, std::size_t width) {
    const std::string readable =
        FormatNameList([](const FormatRow& row) { return IsReadableFormat(row.format); });
    return WrapText("the words' file: " + readable +
                        " (hex with or without 0x); a word wider than N bits is an error",
                    first, next, width);
}

std::string Unknown(std::string_view what, const std::string& text) {
    return "unknown " + std::string(what) + " '" + text + "'";
}

const OptionDeclaration kTable[] = {
    {.name = "mode",
     .letter = 'm',
     .argument = "MODE",
     .missing = "-m needs a mode",
     .group = OptionGroup::Words,
     .help = "round       nearest, halves away from zero (default)\n"
             "trunc       toward zero\n"
             "convergent  nearest, halves to even\n"
             "nearest     nearest, halves toward +infinity\n"
             "half-zero   nearest, halves toward zero\n"
             "half-down   nearest, halves toward -infinity\n"
             "half-odd    nearest, halves to odd\n"
             "floor       toward -infinity\n"
             "ceil        toward +infinity",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kRoundingModes, RoundingModeName); },
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto mode = ParseRoundingMode(text);
         if (!mode) return Unknown("mode", text);
         c.mode = *mode;
         return "";
     }},
    {.name = "bits",
     .argument = "N",
     .missing = "--bits needs a number",
     .group = OptionGroup::Words,
     .help = "word size, {min-bits} to {max-bits} bits (default {default-bits})",
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto bits = ParseWhole<int>(text);
         if (!bits || *bits < WordFormat::kMinBits || *bits > WordFormat::kMaxBits) {
             return "--bits must be " + std::to_string(WordFormat::kMinBits) + " to " +
                    std::to_string(WordFormat::kMaxBits) + ", not '" + text + "'";
         }
         c.word.bits = *bits;
         return "";
     }},
    {.name = "frac",
     .argument = "F",
     .missing = "--frac needs a number or auto",
     .group = OptionGroup::Words,
     .help = "fraction bits, {min-frac} to {max-frac} (default N-1, for us N):\n"
             "a unit is 2^-F, beyond N-1 for small coefficients,\n"
             "below 0 for units above 1",
     .moreHelp = {"--frac auto",
                  "the largest F with which no sample overflows, beyond\n"
                  "N-1 for small samples; F is told on standard error\n"
                  "(--frac auto --bits 16 on samples up to 2.5 chooses\n"
                  "13, on taps up to 0.2 chooses 17)"},
     .completes = Completes::Words,
     .words = [] { return std::vector<std::string_view>{"auto"}; },
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         c.autoFraction = text == "auto";
         c.fractionBits.reset();
         if (c.autoFraction) return "";
         c.fractionBits = ParseWhole<int>(text);
         if (!c.fractionBits || *c.fractionBits < WordFormat::kMinFractionBits ||
             *c.fractionBits > WordFormat::kMaxFractionBits) {
             return "--frac must be " + std::to_string(WordFormat::kMinFractionBits) + " to " +
                    std::to_string(WordFormat::kMaxFractionBits) + " or auto, not '" + text +
                    "'";
         }
         return "";
     }},
    {.name = "code",
     .argument = "CODE",
     .missing = "--code needs sm, tc, ob or us",
     .group = OptionGroup::Words,
     .help = "sm  sign-magnitude: bit N-1 the sign (default)\n"
             "tc  two's complement\n"
             "ob  offset binary: two's complement, top bit inverted\n"
             "us  unsigned: 0 to 2^N-1 units",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kWordCodes, CodeName); },
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto code = ParseCode(text);
         if (!code) return Unknown("code", text);
         c.word.code = *code;
         return "";
     }},
    {.name = "overflow",
     .argument = "WHAT",
     .missing = "--overflow needs saturate, wrap or error",
     .group = OptionGroup::Words,
     .help = "for values beyond the range:\n"
             "saturate  the nearest end of the range (default)\n"
             "wrap      keep the low N bits (sm: the magnitude\n"
             "          modulo 2^(N-1))\n"
             "error     stop with exit status 1, writing nothing",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kOverflowModes, OverflowModeName); },
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto overflow = ParseOverflowMode(text);
         if (!overflow) return Unknown("overflow", text);
         c.overflow = *overflow;
         return "";
     }},
    {.name = "complex",
     .argument = "packed|interleaved",
     .missing = "--complex needs packed or interleaved",
     .group = OptionGroup::Words,
     .help = "the samples are I/Q pairs, I then Q (a\n"
             "line \"0.5 -0.25\"; an odd count is an error):\n"
             "packed       a word of 2N bits a pair, I in the upper\n"
             "             half (N at most {max-packed})\n"
             "interleaved  the I word, then the Q word\n"
             "values and levels write a pair a line, --stats tells\n"
             "I and Q apart, --decode reads the pairs back",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kComplexLayouts, ComplexLayoutName); },
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto layout = ParseComplexLayout(text);
         if (!layout) return Unknown("complex layout", text);
         c.complex = *layout;
         return "";
     },
     .check = [](const ConvertChoices& c) -> std::string {
         if (!c.values.empty() || c.all || c.responsePoints) {
             return "--complex takes no --value, --all or --response";
         }
         if (c.complex != ComplexLayout::Packed) return "";
         if (c.word.bits > kMaxPackedBits) {
             return "--complex packed needs --bits of " + std::to_string(kMaxPackedBits) +
                    " or fewer: a pair fills 2N bits";
         }
         if (c.cType == CType::Signed || c.vhdlType == VhdlType::Sfixed) {
             return "--complex packed takes no --c-type signed or --vhdl-type sfixed: a packed "
                    "word is no level";
         }
         return "";
     }},

    {.name = "format",
     .letter = 'f',
     .argument = "FORMAT",
     .missing = "-f needs a format",
     .makeHelp = FormatRowsHelp,
     .completes = Completes::Words,
     .words = FormatNames<false>,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto format = ParseMemoryFormat(text);
         if (!format) return Unknown("format", text);
         c.format = *format;
         return "";
     }},
    {.name = "header",
     .help = "memh, memb: begin with a // line naming the words",
     .takenBy = LayoutOption::Header,
     .apply = [](ConvertChoices& c, const std::string&) -> std::string {
         c.header = true;
         return "";
     }},
    {.name = "name",
     .argument = "NAME",
     .missing = "--name needs a name",
     .help = "c, vhdl, sv: the array's name (default: from FILE's\n"
             "name)",
     .takenBy = LayoutOption::ArrayName,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         if (text.empty()) return "--name needs a name";
         c.arrayName = text;
         return "";
     },
     .check = [](const ConvertChoices& c) -> std::string {
         if (IsArrayName(c.outputFormat(), c.arrayName)) return "";
         return "--name: '" + c.arrayName + "' is not " +
                std::string(ArrayNameRule(c.outputFormat()));
     }},
    {.name = "c-type",
     .argument = "unsigned|signed",
     .missing = "--c-type needs unsigned or signed",
     .help = "c: uintW_t hex literals (default), or for tc\n"
             "words intW_t decimal literals (q15 tables); npy:\n"
             "the words as uint8..uint64 (default), or their\n"
             "levels as int8..int64",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kCTypes, CTypeName); },
     .takenBy = LayoutOption::CType,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto type = ParseCType(text);
         if (!type) return Unknown("C type", text);
         c.cType = *type;
         return "";
     },
     .check = [](const ConvertChoices& c) -> std::string {
         if (CTypeHolds(c.cType, c.outputFormat(), c.word)) return "";
         return c.outputFormat() == MemoryFormat::Npy
                    ? "--c-type signed: the levels of 64-bit unsigned words fit no signed type"
                    : "--c-type signed needs --code tc";
     }},
    {.name = "vhdl-type",
     .argument = "slv|sfixed",
     .missing = "--vhdl-type needs slv or sfixed",
     .help = "vhdl: the words as std_logic_vector(N-1 downto 0)\n"
             "(default), or for tc words as ieee.fixed_pkg's\n"
             "sfixed(N-1-F downto -F)",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kVhdlTypes, VhdlTypeName); },
     .takenBy = LayoutOption::VhdlType,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto type = ParseVhdlType(text);
         if (!type) return Unknown("VHDL type", text);
         c.vhdlType = *type;
         return "";
     },
     .check = [](const ConvertChoices& c) -> std::string {
         return VhdlTypeHolds(c.vhdlType, c.word.code) ? "" : "--vhdl-type sfixed needs --code tc";
     }},
    {.name = "radix",
     .argument = "hex|dec|bin",
     .missing = "--radix needs hex, dec or bin",
     .help = "coe, coe-fir, mif: the words' digits (default hex);\n"
             "dec writes levels, signed for sm and tc (-16384),\n"
             "unsigned words for ob and us",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kRadixes, RadixName); },
     .takenBy = LayoutOption::Radix,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto radix = ParseRadix(text);
         if (!radix) return Unknown("radix", text);
         c.radix = *radix;
         return "";
     }},
    {.name = "byte-order",
     .argument = "little|big",
     .missing = "--byte-order needs little or big",
     .help = "ihex: a word's bytes, least significant first\n"
             "(default) or most significant first",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kByteOrders, ByteOrderName); },
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto order = ParseByteOrder(text);
         if (!order) return Unknown("byte order", text);
         c.byteOrder = *order;
         return "";
     },
     // Written or read: ihex files take it either way.
     .check = [](const ConvertChoices& c) -> std::string {
         const bool readsIhex =
             c.decode && c.inputFormat && TakesOption(*c.inputFormat, LayoutOption::ByteOrder);
         if (TakesOption(c.outputFormat(), LayoutOption::ByteOrder) || readsIhex) return "";
         return "--byte-order needs -f " + std::string(FormatsTaking(LayoutOption::ByteOrder)) +
                " or -i ihex";
     }},
    {.name = "output",
     .letter = 'o',
     .argument = "OUT",
     .missing = "-o needs a file name",
     .help = "write to OUT (replaced atomically) instead of\n"
             "standard output; OUT \"-\" is standard output",
     .completes = Completes::Files,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         if (text.empty()) return "-o needs a file name";
         c.output = text;
         return "";
     }},
    {.name = "eol",
     .argument = "crlf|lf",
     .missing = "--eol needs crlf or lf",
     .help = "line ends (default: crlf for hex, bin, table and\n"
             "csv, lf for the others)",
     .completes = Completes::Words,
     .words = [] { return NamesOf(kLineEnds, LineEndName); },
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto eol = ParseLineEnd(text);
         if (!eol) return Unknown("line end", text);
         c.eol = *eol;
         return "";
     },
     .check = [](const ConvertChoices& c) -> std::string {
         if (HasLines(c.outputFormat())) return "";
         return "--eol takes no -f " + std::string(MemoryFormatName(c.outputFormat())) +
                ": it has no lines";
     }},
    {.name = "stats",
     .help = "after the output, print to standard error the\n"
             "number of samples, how many saturated (or\n"
             "wrapped) and where, the largest, mean and RMS\n"
             "error in LSB and the SQNR in dB",
     .apply = [](ConvertChoices& c, const std::string&) -> std::string {
         c.stats = true;
         return "";
     }},
    {.name = "response",
     .argument = "N",
     .missing = "--response needs a number of points",
     .help = "instead of the words, the frequency response of the\n"
             "samples taken as FIR taps and of their words' values\n"
             "on N + 1 points, {min-response} to {max-response}: N + 1 lines\n"
             "\"f<TAB>values dB<TAB>quantized dB<TAB>difference dB\"\n"
             "for f = 0 to 0.5 cycles a sample; then on standard\n"
             "error the largest difference and the stopband floor",
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto points = ParseWhole<std::size_t>(text);
         if (!points || *points < kMinResponsePoints || *points > kMaxResponsePoints) {
             return "--response must be " + std::to_string(kMinResponsePoints) + " to " +
                    std::to_string(kMaxResponsePoints) + ", not '" + text + "'";
         }
         c.responsePoints = *points;
         return "";
     }},
    {.name = "quiet",
     .letter = 'q',
     .help = "leave out the line on standard error after the\n"
             "output that tells how many samples saturated (or\n"
             "wrapped) and the first one's line",
     .apply = [](ConvertChoices& c, const std::string&) -> std::string {
         c.quiet = true;
         return "";
     }},
    {.name = "value",
     .argument = "TEXT",
     .missing = "--value needs a text",
     .help = "convert one typed value and print \"HEX BIN\"; for the\n"
             "default word values beyond -1..1 are limited to it;\n"
             "may be given several times",
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         c.values.push_back(text);
         return "";
     }},
    {.name = "all",
     .argument = "FILE",
     .missing = "--all needs a file",
     .help = "write FILE's -hex, -bin and -tab .dat files beside it",
     .completes = Completes::Files,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         if (c.all) return "--all given twice";
         c.all = text;
         return "";
     }},

    {.name = "threads",
     .letter = 'j',
     .argument = "N",
     .missing = "-j needs a number of threads",
     .group = OptionGroup::Speed,
     .help = "convert on N threads, 1 to {max-threads} (default:\n"
             "{default-threads});\n"
             "the output is the same for any N; small inputs and\n"
             "typed input use one",
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto threads = ParseWhole<int>(text);
         if (!threads || !IsThreadCount(*threads)) {
             return "-j must be 1 to " + std::to_string(EngineOptions::kMaxThreads) + ", not '" +
                    text + "'";
         }
         c.threads = *threads;
         return "";
     }},
    {.name = "chunk-size",
     .argument = "BYTES",
     .missing = "--chunk-size needs a number of bytes",
     .group = OptionGroup::Speed,
     .help = "for testing: the input is cut into chunks of at\n"
             "most BYTES bytes, {min-chunk} to 2^30 (default {default-chunk}); the\n"
             "output is the same for any size",
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto bytes = ParseWhole<unsigned long long>(text);
         if (!bytes || *bytes < EngineOptions::kMinChunkBytes || *bytes > kMaxChunkBytes) {
             return "--chunk-size must be " + std::to_string(EngineOptions::kMinChunkBytes) +
                    " to " + std::to_string(kMaxChunkBytes) + ", not '" + text + "'";
         }
         c.chunkBytes = static_cast<std::size_t>(*bytes);
         return "";
     }},

    {.name = "decode",
     .group = OptionGroup::Decoding,
     .help = "read words and write the values they stand for\n"
             "(-f values by default: 0x4000 is 0.5, 2^-15 is\n"
             "0.000030517578125), or any output format",
     .apply = [](ConvertChoices& c, const std::string&) -> std::string {
         c.decode = true;
         return "";
     }},
    {.name = "input-format",
     .letter = 'i',
     .argument = "FORMAT",
     .missing = "-i needs a format",
     .group = OptionGroup::Decoding,
     .makeHelp = InputFormatHelp,
     .moreHelp = {"--decode --value WORD",
                  "print the value of one word, 0x199A or\n"
                  "0b0001100110011010 (0.20001220703125)"},
     .completes = Completes::Words,
     .words = FormatNames<true>,
     .apply = [](ConvertChoices& c, const std::string& text) -> std::string {
         const auto format = ParseMemoryFormat(text);
         if (!format || !IsReadableFormat(*format)) return Unknown("input format", text);
         c.inputFormat = *format;
         return "";
     }},

    {.name = "help",
     .letter = 'h',
     .group = OptionGroup::Program,
     .help = "show this help and exit",
     .apply = [](ConvertChoices& c, const std::string&) -> std::string {
         c.request = ConvertChoices::Request::Help;
         return "";
     }},
    {.name = "version",
     .letter = 'V',
     .group = OptionGroup::Program,
     .help = "show the version and the licence and exit",
     .apply = [](ConvertChoices& c, const std::string&) -> std::string {
         c.request = ConvertChoices::Request::Version;
         return "";
     }},
};

}  // namespace

std::span<const OptionDeclaration> ConvertOptionTable() { return kTable; }

}  // namespace veltral::cli
