// veltral-convert: decimal samples to fixed-point code words and memory
// files, for build pipelines. main() only reads the arguments; the work is
// RunConvert's.
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "convert_command.h"

namespace {

constexpr const char* kUsage =
    "usage: veltral-convert [WORD] [-f FORMAT] [-o OUT] [--eol crlf|lf] [--stats]\n"
    "                       [FILE|-]\n"
    "       veltral-convert [WORD] --value TEXT [--value TEXT ...]\n"
    "       veltral-convert [WORD] [--stats] --all FILE\n"
    "WORD:  [-m MODE] [--bits N] [--frac F] [--code sm|tc|ob]\n"
    "       [--overflow saturate|wrap|error]\n";

constexpr const char* kHelp =
    "Converts decimal samples (separated by white space) into fixed-point code\n"
    "words. By default the words are 16-bit sign-magnitude: bit 15 the sign, bits\n"
    "14..0 the magnitude in units of 2^-15; magnitudes of 1 or more give 0x7FFF\n"
    "(0xFFFF when negative).\n"
    "\n"
    "Words:\n"
    "  -m, --mode MODE          round       nearest, halves away from zero (default)\n"
    "                           trunc       toward zero\n"
    "                           convergent  nearest, halves to even\n"
    "                           nearest     nearest, halves toward +infinity\n"
    "                           floor       toward -infinity\n"
    "                           ceil        toward +infinity\n"
    "      --bits N             word size, 2 to 32 bits (default 16)\n"
    "      --frac F             fraction bits, 0 to N-1 (default N-1): a unit is 2^-F\n"
    "      --code CODE          sm  sign-magnitude: bit N-1 the sign (default)\n"
    "                           tc  two's complement\n"
    "                           ob  offset binary: two's complement, top bit inverted\n"
    "      --overflow WHAT      for values beyond the range:\n"
    "                           saturate  the nearest end of the range (default)\n"
    "                           wrap      keep the low N bits (sm: the magnitude\n"
    "                                     modulo 2^(N-1))\n"
    "                           error     stop with exit status 1, writing nothing\n"
    "\n"
    "Output (hex digits upper-case, ceil(N/4) of them; N binary digits):\n"
    "  -f, --format FORMAT      grid   row, value, hex and binary, tab-separated\n"
    "                                  (default)\n"
    "                           hex    the HEX file: 0x and the hex digits per line\n"
    "                           bin    the BIN file: the binary digits per line\n"
    "                           table  the table file: %9.6f    0x...    digits\n"
    "                           memh   bare hex digits per line ($readmemh)\n"
    "                           memb   bare binary digits per line ($readmemb)\n"
    "                           c      a C header: static const uintW_t NAME[COUNT]\n"
    "                           coe    Xilinx memory-initialisation file (radix 16)\n"
    "                           mif    Intel memory-initialisation file (hex)\n"
    "                           ihex   Intel HEX: each word in ceil(N/8) bytes\n"
    "      --header             memh, memb: begin with a // line naming the words\n"
    "      --name NAME          c: the array's name (default: from FILE's name)\n"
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
    "      --value TEXT         convert one typed value and print \"HEX BIN\"; for the\n"
    "                           default word values beyond -1..1 are limited to it;\n"
    "                           may be given several times\n"
    "      --all FILE           write FILE's -hex, -bin and -tab .dat files beside it\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "FILE \"-\" or no FILE reads standard input. A progress line appears on a\n"
    "terminal while an input of more than 64 MiB is read. Exit status: 0 success,\n"
    "1 an input, output or conversion error, or a value that does not fit with\n"
    "--overflow error, 2 a usage error.\n";

int UsageError(const std::string& message) {
    std::cerr << "veltral-convert: " << message << '\n' << kUsage;
    return 2;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veltral;
    using veltral::cli::ConvertOptions;

    ConvertOptions options;
    bool haveFile = false;
    bool haveAll = false;
    bool haveFormat = false;
    bool haveOutput = false;
    bool haveName = false;
    bool haveByteOrder = false;
    std::optional<int> fractionBits;
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string text;
        auto value = [&]() -> bool {
            if (i + 1 >= argc) return false;
            text = argv[++i];
            return true;
        };
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (haveFile) return UsageError("more than one input file");
            options.input = std::string(arg);
            haveFile = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage << '\n' << kHelp;
            return 0;
        } else if (arg == "--version") {
            std::cout << "veltral-convert " VELTRAL_VERSION "\n";
            return 0;
        } else if (arg == "-m" || arg == "--mode") {
            if (!value()) return UsageError("-m needs a mode");
            const auto mode = ParseRoundingMode(text);
            if (!mode) return UsageError("unknown mode '" + text + "'");
            options.mode = *mode;
        } else if (arg == "--bits") {
            if (!value()) return UsageError("--bits needs a number");
            const auto bits = ParseInt(text);
            if (!bits || *bits < 2 || *bits > 32) {
                return UsageError("--bits must be 2 to 32, not '" + text + "'");
            }
            options.word.bits = *bits;
        } else if (arg == "--frac") {
            if (!value()) return UsageError("--frac needs a number");
            fractionBits = ParseInt(text);
            if (!fractionBits || *fractionBits < 0) {
                return UsageError("--frac must be 0 to N-1, not '" + text + "'");
            }
        } else if (arg == "--code") {
            if (!value()) return UsageError("--code needs sm, tc or ob");
            const auto code = ParseCode(text);
            if (!code) return UsageError("unknown code '" + text + "'");
            options.word.code = *code;
        } else if (arg == "--overflow") {
            if (!value()) return UsageError("--overflow needs saturate, wrap or error");
            const auto overflow = ParseOverflowMode(text);
            if (!overflow) return UsageError("unknown overflow '" + text + "'");
            options.overflow = *overflow;
        } else if (arg == "-f" || arg == "--format") {
            if (!value()) return UsageError("-f needs a format");
            const auto format = ParseMemoryFormat(text);
            if (!format) return UsageError("unknown format '" + text + "'");
            options.format = *format;
            haveFormat = true;
        } else if (arg == "--header") {
            options.header = true;
        } else if (arg == "--name") {
            if (!value()) return UsageError("--name needs a C identifier");
            if (!IsCIdentifier(text))
                return UsageError("--name: '" + text + "' is not a C identifier");
            options.arrayName = text;
            haveName = true;
        } else if (arg == "--byte-order") {
            if (!value()) return UsageError("--byte-order needs little or big");
            if (text == "little") {
                options.byteOrder = ByteOrder::Little;
            } else if (text == "big") {
                options.byteOrder = ByteOrder::Big;
            } else {
                return UsageError("unknown byte order '" + text + "'");
            }
            haveByteOrder = true;
        } else if (arg == "-o" || arg == "--output") {
            if (!value() || text.empty()) return UsageError("-o needs a file name");
            options.output = text == "-" ? "" : text;  // "-" is standard output
            haveOutput = true;
        } else if (arg == "--eol") {
            if (!value()) return UsageError("--eol needs crlf or lf");
            if (text == "crlf") {
                options.eol = LineEnd::CrLf;
            } else if (text == "lf") {
                options.eol = LineEnd::Lf;
            } else {
                return UsageError("unknown line end '" + text + "'");
            }
            options.eolGiven = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--value") {
            if (!value()) return UsageError("--value needs a text");
            options.values.push_back(text);
        } else if (arg == "--all") {
            if (!value()) return UsageError("--all needs a file");
            if (haveAll) return UsageError("--all given twice");
            options.input = text;
            haveAll = true;
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }

    const int bits = options.word.bits;
    options.word.fractionBits = fractionBits.value_or(bits - 1);
    if (options.word.fractionBits > bits - 1) {
        return UsageError("--frac must be 0 to " + std::to_string(bits - 1) + " for " +
                          std::to_string(bits) + "-bit words");
    }
    const bool memoryText =
        options.format == MemoryFormat::Memh || options.format == MemoryFormat::Memb;
    if (options.header && !memoryText) return UsageError("--header needs -f memh or memb");
    if (haveName && options.format != MemoryFormat::C) return UsageError("--name needs -f c");
    if (haveByteOrder && options.format != MemoryFormat::Ihex) {
        return UsageError("--byte-order needs -f ihex");
    }

    if (!options.values.empty()) {
        if (haveFile || haveAll || haveFormat || haveOutput || options.eolGiven || options.stats) {
            return UsageError("--value takes no file, format, output, line end or --stats");
        }
        options.job = ConvertOptions::Job::Values;
    } else if (haveAll) {
        if (haveFile || haveFormat || haveOutput) {
            return UsageError("--all takes no other file, format or output");
        }
        if (options.input == "-") return UsageError("--all needs a named file");
        options.job = ConvertOptions::Job::All;
    }
    options.stderrIsTerminal = ::isatty(STDERR_FILENO) == 1;
    return veltral::cli::RunConvert(options, std::cerr);
}
