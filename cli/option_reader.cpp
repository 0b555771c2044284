// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "option_reader.h"

#include <getopt.h>

#include <string_view>

namespace veltral::cli {
namespace {

// getopt_long's value for an option without a short name: above every byte.
constexpr int kLongOnly = 0x100;

int ValueOf(const OptionDeclaration& option, std::size_t index) {
    return option.letter != 0 ? static_cast<unsigned char>(option.letter)
                              : kLongOnly + static_cast<int>(index);
}

// The usage error of the argument at which getopt_long stopped. Worked out
// from the argument itself rather than from getopt_long's return value, in
// which glibc and MinGW-w64 differ for some faults ("--help=x").
std::string Fault(std::string_view argument, int shortOption,
                  std::span<const OptionDeclaration> table) {
    if (argument.starts_with("--")) {
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        std::vector<const OptionDeclaration*> candidates;
        for (const OptionDeclaration& option : table) {
            if (option.name == name) {
                candidates = {&option};
                break;
            }
            if (option.name.starts_with(name)) candidates.push_back(&option);
        }
        if (name.empty() || candidates.empty()) {
            return "unknown option '--" + std::string(name) + "'";
        }
        if (candidates.size() > 1) {
            std::string text = "ambiguous option '--" + std::string(name) + "': ";
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (i > 0) text += i + 1 == candidates.size() ? " or " : ", ";
                text += "--" + std::string(candidates[i]->name);
            }
            return text;
        }
        const OptionDeclaration& option = *candidates.front();
        if (option.argument.empty()) return "--" + std::string(option.name) + " takes no argument";
        return std::string(option.missing);
    }
    for (const OptionDeclaration& option : table) {
        if (option.letter != 0 && option.letter == shortOption) return std::string(option.missing);
    }
    return "unknown option '-" + std::string(1, static_cast<char>(shortOption)) + "'";
}

}  // namespace

std::string ReadOptions(const std::vector<std::string>& arguments,
                        std::span<const OptionDeclaration> table,
                        const std::function<bool(std::size_t, const std::string&)>& option,
                        const std::function<bool(const std::string&)>& operand) {
    // "-": operands are handed back in their place among the options
    // (whatever POSIXLY_CORRECT says); ":": a missing argument is told apart.
    std::string shortOptions = "-:";
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const OptionDeclaration& declaration : table) {
        names.emplace_back(declaration.name);
        if (declaration.letter == 0) continue;
        shortOptions += declaration.letter;
        if (!declaration.argument.empty()) shortOptions += ':';
    }
    std::vector<struct option> longOptions;
    for (std::size_t i = 0; i < table.size(); ++i) {
        longOptions.push_back({names[i].c_str(),
                               table[i].argument.empty() ? no_argument : required_argument, nullptr,
                               ValueOf(table[i], i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long takes a C argument vector of its own, the program's name first.
    std::vector<std::string> texts = {"veltral-convert"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(texts.size());

    opterr = 0;  // its own messages off: the faults are told here
    optind = 0;  // 0, not 1: a full new start on glibc and on MinGW-w64 alike
    for (;;) {
        // The argument this call reads (or goes on reading: -qj4).
        const int at = optind == 0 ? 1 : optind;
        const int value =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (value == -1) break;
        if (value == 1) {
            if (!operand(optarg)) return "";
            continue;
        }
        if (value == '?' || value == ':')
            return Fault(texts[static_cast<std::size_t>(at)], optopt, table);
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (ValueOf(table[i], i) != value) continue;
            if (!option(i, optarg != nullptr ? optarg : "")) return "";
            break;
        }
    }
    // What follows "--".
    for (int i = optind; i < argc; ++i) {
        if (!operand(texts[static_cast<std::size_t>(i)])) return "";
    }
    return "";
}

}  // namespace veltral::cli
