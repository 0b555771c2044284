// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_help.h"

#include <string_view>

#include "analysis/frequency_response.h"
#include "convert_option_table.h"
#include "engine/engine_options.h"
#include "words/word_format.h"

namespace veltral::cli {
namespace {

constexpr std::string_view kIntroduction =
    "Converts decimal samples (separated by white space) into fixed-point code\n"
    "words, and words back into their exact values. By default the words are\n"
    "16-bit sign-magnitude: bit 15 the sign, bits 14..0 the magnitude in units of\n"
    "2^-15; magnitudes of 1 or more give 0x7FFF (0xFFFF when negative).\n";

constexpr std::string_view kClosing =
    "FILE \"-\" or no FILE reads standard input. A progress line appears on a\n"
    "terminal while an input of more than 64 MiB is read. Exit status: 0 success,\n"
    "1 an input, output or conversion error, or a value that does not fit with\n"
    "--overflow error, 2 a usage error.\n";

// The groups in their order, with their headings ("" for none).
struct Group {
    OptionGroup group;
    std::string_view heading;
};
constexpr Group kGroups[] = {
    {OptionGroup::Words, "Words:"},
    {OptionGroup::Output, "Output (hex digits upper-case, ceil(N/4) of them; N binary digits):"},
    {OptionGroup::Speed, "Speed:"},
    {OptionGroup::Decoding, "Reading words back:"},
    {OptionGroup::Program, ""},
};

// The column where every description begins, and the help's width.
constexpr std::size_t kTextColumn = 27;
constexpr std::size_t kHelpWidth = 80;

// The limits the texts name, from their one home.
std::string WithLimits(std::string_view text) {
    const std::pair<std::string_view, std::string> limits[] = {
        {"{min-bits}", std::to_string(WordFormat::kMinBits)},
        {"{max-bits}", std::to_string(WordFormat::kMaxBits)},
        {"{default-bits}", std::to_string(WordFormat().bits)},
        {"{min-frac}", std::to_string(WordFormat::kMinFractionBits)},
        {"{max-packed}", std::to_string(kMaxPackedBits)},
        {"{max-frac}", std::to_string(WordFormat::kMaxFractionBits)},
        {"{max-threads}", std::to_string(EngineOptions::kMaxThreads)},
        {"{default-threads}", std::string(kDefaultThreadsText)},
        {"{min-chunk}", std::to_string(EngineOptions::kMinChunkBytes)},
        {"{default-chunk}", std::to_string(EngineOptions::kDefaultChunkBytes)},
        {"{min-response}", std::to_string(kMinResponsePoints)},
        {"{max-response}", std::to_string(kMaxResponsePoints)},
    };
    std::string out(text);
    for (const auto& [name, value] : limits) {
        for (std::size_t at = out.find(name); at != std::string::npos; at = out.find(name, at)) {
            out.replace(at, name.size(), value);
        }
    }
    return out;
}

// The usage at the left of a row, up to where its text begins: kTextColumn,
// or two spaces after a usage that reaches it.
std::string Padded(std::string usage) {
    usage += usage.size() + 2 <= kTextColumn ? std::string(kTextColumn - usage.size(), ' ')
                                             : std::string(2, ' ');
    return usage;
}

// One row: the usage at the left, the text's lines from kTextColumn.
void AppendRow(std::string& help, const std::string& usage, std::string_view text) {
    std::string lines = WithLimits(text);
    help += Padded(usage);
    for (std::size_t begin = 0; begin <= lines.size();) {
        const std::size_t end = std::min(lines.find('\n', begin), lines.size());
        if (begin > 0) help += std::string(kTextColumn, ' ');
        help.append(lines, begin, end - begin);
        help += '\n';
        begin = end + 1;
    }
}

std::string UsageOf(const OptionDeclaration& option) {
    std::string usage = option.letter != 0 ? std::string("  -") + option.letter + ", " : "      ";
    usage += "--" + std::string(option.name);
    if (!option.argument.empty()) usage += " " + std::string(option.argument);
    return usage;
}

}  // namespace

const char* const kConvertUsage =
    "usage: veltral-convert [WORD] [-f FORMAT] [-o OUT] [--eol crlf|lf] [--stats]\n"
    "                       [-j N] [FILE|-]\n"
    "       veltral-convert [WORD] --value TEXT [--value TEXT ...]\n"
    "       veltral-convert [WORD] [--stats] --all FILE\n"
    "       veltral-convert [WORD] --response N [-o OUT] [--eol crlf|lf] [FILE|-]\n"
    "       veltral-convert --decode -i FORMAT [WORD] [-f FORMAT] [-o OUT] [FILE|-]\n"
    "       veltral-convert --decode [WORD] --value WORD [--value WORD ...]\n"
    "WORD:  [-m MODE] [--bits N] [--frac F|auto] [--code sm|tc|ob|us]\n"
    "       [--overflow saturate|wrap|error]\n";

std::string ConvertHelp() {
    std::string help = std::string(kConvertUsage) + "\n" + std::string(kIntroduction);
    for (const Group& group : kGroups) {
        help += "\n";
        if (!group.heading.empty()) help += std::string(group.heading) + "\n";
        for (const OptionDeclaration& option : ConvertOptionTable()) {
            if (option.group != group.group) continue;
            if (option.makeHelp != nullptr) {
                help += option.makeHelp(Padded(UsageOf(option)), std::string(kTextColumn, ' '),
                                        kHelpWidth);
            } else {
                AppendRow(help, UsageOf(option), option.help);
            }
            if (!option.moreHelp.usage.empty()) {
                AppendRow(help, "      " + std::string(option.moreHelp.usage),
                          option.moreHelp.text);
            }
        }
    }
    return help + "\n" + std::string(kClosing);
}

std::string ConvertVersion() {
    return "veltral-convert " VELTRAL_VERSION
           "\n"
           "Copyright 2026 The Veltral developers.\n"
           "Licence: MIT <https://spdx.org/licenses/MIT.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace veltral::cli
