// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_options.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "formats/array_names.h"
#include "formats/word_reader.h"

namespace veltral::cli {
namespace {

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<unsigned long long> ParseCount(std::string_view text) {
    unsigned long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

CommandLine Usage(std::string message) {
    CommandLine line;
    line.kind = CommandLine::Kind::UsageError;
    line.message = std::move(message);
    return line;
}

// What the arguments said, before the checks of what goes with what.
struct Given {
    bool file = false;
    bool all = false;
    bool format = false;
    bool inputFormat = false;
    bool output = false;
    bool name = false;
    bool byteOrder = false;
    bool radix = false;
    bool cType = false;
    bool decode = false;
    std::optional<int> fractionBits;
};

// The checks once every argument is read; "" when all is well.
std::string Check(ConvertOptions& o, const Given& given) {
    const int bits = o.word.bits;
    if (given.fractionBits) {
        o.word.fractionBits = *given.fractionBits;
        if (!o.word.valid()) {
            return "--frac must be 0 to " + std::to_string(o.word.maxFractionBits()) + " for " +
                   std::to_string(bits) + "-bit " + std::string(CodeDescription(o.word.code)) +
                   " words";
        }
    } else {
        o.word.fractionBits = o.word.maxFractionBits();
    }
    const auto needs = [&](const char* option, LayoutOption takes) {
        return std::string(option) + " needs -f " + std::string(FormatsTaking(takes));
    };
    if (o.header && !TakesOption(o.format, LayoutOption::Header)) {
        return needs("--header", LayoutOption::Header);
    }
    if (given.name && !TakesOption(o.format, LayoutOption::ArrayName)) {
        return needs("--name", LayoutOption::ArrayName);
    }
    if (given.name && !IsArrayName(o.format, o.arrayName)) {
        return "--name: '" + o.arrayName + "' is not " + std::string(ArrayNameRule(o.format));
    }
    const bool readsIhex =
        given.decode && given.inputFormat && TakesOption(o.inputFormat, LayoutOption::ByteOrder);
    if (given.byteOrder && !TakesOption(o.format, LayoutOption::ByteOrder) && !readsIhex) {
        return needs("--byte-order", LayoutOption::ByteOrder) + " or -i ihex";
    }
    if (given.radix && !TakesOption(o.format, LayoutOption::Radix)) {
        return needs("--radix", LayoutOption::Radix);
    }
    if (given.cType && !TakesOption(o.format, LayoutOption::CType)) {
        return needs("--c-type", LayoutOption::CType);
    }
    if (!CTypeHolds(o.cType, o.word.code)) return "--c-type signed needs --code tc";

    if (given.decode) {
        if (o.stats || given.all || o.autoFraction) {
            return "--decode takes no --stats, --all or --frac auto";
        }
        if (!o.values.empty()) {
            if (given.file || given.inputFormat || given.format || given.output || o.eolGiven) {
                return "--decode --value takes no file, -i, format, output or line end";
            }
            o.job = ConvertOptions::Job::DecodeValues;
            return "";
        }
        if (!given.inputFormat) return "--decode needs -i FORMAT or --value";
        o.job = ConvertOptions::Job::DecodeFile;
        return "";
    }
    if (given.inputFormat) return "-i needs --decode";
    if (!o.values.empty()) {
        if (given.file || given.all || given.format || given.output || o.eolGiven || o.stats) {
            return "--value takes no file, format, output, line end or --stats";
        }
        if (o.autoFraction) return "--frac auto takes no --value";
        o.job = ConvertOptions::Job::Values;
    } else if (given.all) {
        if (given.file || given.format || given.output) {
            return "--all takes no other file, format or output";
        }
        if (o.input == "-") return "--all needs a named file";
        o.job = ConvertOptions::Job::All;
    }
    return "";
}

}  // namespace

CommandLine ParseConvertOptions(const std::vector<std::string>& arguments) {
    CommandLine line;
    ConvertOptions& o = line.options;
    Given given;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        std::string text;
        auto value = [&]() -> bool {
            if (i + 1 >= arguments.size()) return false;
            text = arguments[++i];
            return true;
        };
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (given.file) return Usage("more than one input file");
            o.input = std::string(arg);
            given.file = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            line.kind = CommandLine::Kind::Help;
            return line;
        } else if (arg == "--version") {
            line.kind = CommandLine::Kind::Version;
            return line;
        } else if (arg == "-m" || arg == "--mode") {
            if (!value()) return Usage("-m needs a mode");
            const auto mode = ParseRoundingMode(text);
            if (!mode) return Usage("unknown mode '" + text + "'");
            o.mode = *mode;
        } else if (arg == "--bits") {
            if (!value()) return Usage("--bits needs a number");
            const auto bits = ParseInt(text);
            if (!bits || *bits < WordFormat::kMinBits || *bits > WordFormat::kMaxBits) {
                return Usage("--bits must be " + std::to_string(WordFormat::kMinBits) + " to " +
                             std::to_string(WordFormat::kMaxBits) + ", not '" + text + "'");
            }
            o.word.bits = *bits;
        } else if (arg == "--frac") {
            if (!value()) return Usage("--frac needs a number or auto");
            if (text == "auto") {
                o.autoFraction = true;
                given.fractionBits.reset();
            } else {
                given.fractionBits = ParseInt(text);
                o.autoFraction = false;
                if (!given.fractionBits || *given.fractionBits < 0) {
                    return Usage("--frac must be 0 to N-1 (N for us) or auto, not '" + text + "'");
                }
            }
        } else if (arg == "--code") {
            if (!value()) return Usage("--code needs sm, tc, ob or us");
            const auto code = ParseCode(text);
            if (!code) return Usage("unknown code '" + text + "'");
            o.word.code = *code;
        } else if (arg == "--overflow") {
            if (!value()) return Usage("--overflow needs saturate, wrap or error");
            const auto overflow = ParseOverflowMode(text);
            if (!overflow) return Usage("unknown overflow '" + text + "'");
            o.overflow = *overflow;
        } else if (arg == "-f" || arg == "--format") {
            if (!value()) return Usage("-f needs a format");
            const auto format = ParseMemoryFormat(text);
            if (!format) return Usage("unknown format '" + text + "'");
            o.format = *format;
            given.format = true;
        } else if (arg == "-i" || arg == "--input-format") {
            if (!value()) return Usage("-i needs a format");
            const auto format = ParseMemoryFormat(text);
            if (!format || !IsReadableFormat(*format)) {
                return Usage("unknown input format '" + text + "'");
            }
            o.inputFormat = *format;
            given.inputFormat = true;
        } else if (arg == "--decode") {
            given.decode = true;
        } else if (arg == "--header") {
            o.header = true;
        } else if (arg == "--name") {
            if (!value() || text.empty()) return Usage("--name needs a name");
            o.arrayName = text;
            given.name = true;
        } else if (arg == "--byte-order") {
            if (!value()) return Usage("--byte-order needs little or big");
            const auto order = ParseByteOrder(text);
            if (!order) return Usage("unknown byte order '" + text + "'");
            o.byteOrder = *order;
            given.byteOrder = true;
        } else if (arg == "--radix") {
            if (!value()) return Usage("--radix needs hex, dec or bin");
            const auto radix = ParseRadix(text);
            if (!radix) return Usage("unknown radix '" + text + "'");
            o.radix = *radix;
            given.radix = true;
        } else if (arg == "--c-type") {
            if (!value()) return Usage("--c-type needs unsigned or signed");
            const auto type = ParseCType(text);
            if (!type) return Usage("unknown C type '" + text + "'");
            o.cType = *type;
            given.cType = true;
        } else if (arg == "-o" || arg == "--output") {
            if (!value() || text.empty()) return Usage("-o needs a file name");
            o.output = text == "-" ? "" : text;  // "-" is standard output
            given.output = true;
        } else if (arg == "--eol") {
            if (!value()) return Usage("--eol needs crlf or lf");
            const auto eol = ParseLineEnd(text);
            if (!eol) return Usage("unknown line end '" + text + "'");
            o.eol = *eol;
            o.eolGiven = true;
        } else if (arg == "-j" || arg == "--threads") {
            if (!value()) return Usage("-j needs a number of threads");
            const auto threads = ParseInt(text);
            if (!threads || !IsThreadCount(*threads)) {
                return Usage("-j must be 1 to " + std::to_string(EngineOptions::kMaxThreads) +
                             ", not '" + text + "'");
            }
            o.threads = *threads;
        } else if (arg == "--chunk-size") {
            if (!value()) return Usage("--chunk-size needs a number of bytes");
            const auto bytes = ParseCount(text);
            constexpr unsigned long long kMaxChunk = 1ull << 30;
            if (!bytes || *bytes < EngineOptions::kMinChunkBytes || *bytes > kMaxChunk) {
                return Usage("--chunk-size must be " +
                             std::to_string(EngineOptions::kMinChunkBytes) + " to " +
                             std::to_string(kMaxChunk) + ", not '" + text + "'");
            }
            o.chunkBytes = static_cast<std::size_t>(*bytes);
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "-q" || arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--value") {
            if (!value()) return Usage("--value needs a text");
            o.values.push_back(text);
        } else if (arg == "--all") {
            if (!value()) return Usage("--all needs a file");
            if (given.all) return Usage("--all given twice");
            o.input = text;
            given.all = true;
        } else {
            return Usage("unknown option '" + std::string(arg) + "'");
        }
    }
    // Decoding writes the exact values unless told otherwise.
    if (given.decode && !given.format) o.format = MemoryFormat::Values;
    const std::string fault = Check(o, given);
    if (!fault.empty()) return Usage(fault);
    return line;
}

}  // namespace veltral::cli
