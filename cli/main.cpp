// veltral-convert: decimal samples to 16-bit sign-magnitude code words, for
// build pipelines. main() only reads the arguments; the work is RunConvert's.
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "convert_command.h"

namespace {

constexpr const char* kUsage =
    "usage: veltral-convert [-m round|trunc] [-f grid|hex|bin|table] [-o OUT] [--eol crlf|lf] "
    "[FILE|-]\n"
    "       veltral-convert [-m round|trunc] --value TEXT [--value TEXT ...]\n"
    "       veltral-convert [-m round|trunc] --all FILE\n";

constexpr const char* kHelp =
    "Converts decimal samples (values between -1 and +1, separated by white space)\n"
    "into 16-bit sign-magnitude code words: bit 15 the sign, bits 14..0 the\n"
    "magnitude in units of 2^-15. Magnitudes of 1 or more give 0x7FFF (0xFFFF).\n"
    "\n"
    "  -m, --mode round|trunc   round to the nearest unit, halves away from zero\n"
    "                           (default), or truncate toward zero\n"
    "  -f, --format FORMAT      grid   row, DEC text, hex and binary, tab-separated (default)\n"
    "                           hex    the HEX file: 0x%04X per line\n"
    "                           bin    the BIN file: 16 binary digits per line\n"
    "                           table  the table file: %9.6f    0x%04X    digits\n"
    "  -o, --output OUT         write to OUT (replaced atomically) instead of standard output\n"
    "      --eol crlf|lf        line ends (default: crlf for hex, bin and table, lf for grid)\n"
    "      --value TEXT         convert one typed value and print \"HEX BIN\"; values\n"
    "                           beyond -1..1 are limited; may be given several times\n"
    "      --all FILE           write FILE's -hex, -bin and -tab .dat files beside it\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "FILE \"-\" or no FILE reads standard input. Exit status: 0 success, 1 an input,\n"
    "output or conversion error, 2 a usage error.\n";

int UsageError(const std::string& message) {
    std::cerr << "veltral-convert: " << message << '\n' << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using veltral::LimitMode;
    using veltral::LineEnd;
    using veltral::cli::ConvertOptions;
    using veltral::cli::OutputFormat;

    ConvertOptions options;
    bool haveFile = false;
    bool haveAll = false;
    bool haveFormat = false;
    bool haveOutput = false;
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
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
            if (!value(text)) return UsageError("-m needs round or trunc");
            if (text == "round") {
                options.mode = LimitMode::Round;
            } else if (text == "trunc") {
                options.mode = LimitMode::Trunc;
            } else {
                return UsageError("unknown mode '" + text + "'");
            }
        } else if (arg == "-f" || arg == "--format") {
            if (!value(text)) return UsageError("-f needs a format");
            if (text == "grid") {
                options.format = OutputFormat::Grid;
            } else if (text == "hex") {
                options.format = OutputFormat::Hex;
            } else if (text == "bin") {
                options.format = OutputFormat::Bin;
            } else if (text == "table") {
                options.format = OutputFormat::Table;
            } else {
                return UsageError("unknown format '" + text + "'");
            }
            haveFormat = true;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(options.output) || options.output.empty()) {
                return UsageError("-o needs a file name");
            }
            haveOutput = true;
        } else if (arg == "--eol") {
            if (!value(text)) return UsageError("--eol needs crlf or lf");
            if (text == "crlf") {
                options.eol = LineEnd::CrLf;
            } else if (text == "lf") {
                options.eol = LineEnd::Lf;
            } else {
                return UsageError("unknown line end '" + text + "'");
            }
            options.eolGiven = true;
        } else if (arg == "--value") {
            if (!value(text)) return UsageError("--value needs a text");
            options.values.push_back(text);
        } else if (arg == "--all") {
            if (!value(text)) return UsageError("--all needs a file");
            if (haveAll) return UsageError("--all given twice");
            options.input = text;
            haveAll = true;
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }

    if (!options.values.empty()) {
        if (haveFile || haveAll || haveFormat || haveOutput || options.eolGiven) {
            return UsageError("--value takes no file, format, output or line end");
        }
        options.job = ConvertOptions::Job::Values;
    } else if (haveAll) {
        if (haveFile || haveFormat || haveOutput) {
            return UsageError("--all takes no other file, format or output");
        }
        if (options.input == "-") return UsageError("--all needs a named file");
        options.job = ConvertOptions::Job::All;
    }
    return veltral::cli::RunConvert(options, std::cerr);
}
