// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_options.h"

#include "convert_option_table.h"
#include "option_reader.h"

namespace veltral::cli {
namespace {

CommandLine Usage(std::string message) {
    CommandLine line;
    line.kind = CommandLine::Kind::UsageError;
    line.message = std::move(message);
    return line;
}

// The checks of an option that was given, once every argument is read.
std::string CheckGiven(const OptionDeclaration& option, const ConvertChoices& choices) {
    if (option.takenBy && !TakesOption(choices.outputFormat(), *option.takenBy)) {
        return "--" + std::string(option.name) + " needs -f " +
               std::string(FormatsTaking(*option.takenBy));
    }
    return option.check != nullptr ? option.check(choices) : "";
}

}  // namespace

CommandLine ParseConvertOptions(const std::vector<std::string>& arguments,
                                const Terminals& terminals) {
    const std::span<const OptionDeclaration> table = ConvertOptionTable();
    ConvertChoices choices;
    std::vector<bool> given(table.size(), false);
    std::string fault;
    const std::string unread = ReadOptions(
        arguments, table,
        [&](std::size_t index, const std::string& argument) {
            given[index] = true;
            fault = table[index].apply(choices, argument);
            return fault.empty() && choices.request == ConvertChoices::Request::Run;
        },
        [&](const std::string& operand) {
            if (choices.file) fault = "more than one input file";
            choices.file = operand;
            return fault.empty();
        });
    if (!unread.empty()) return Usage(unread);
    if (!fault.empty()) return Usage(fault);

    CommandLine line;
    if (choices.request == ConvertChoices::Request::Help) {
        line.kind = CommandLine::Kind::Help;
        return line;
    }
    if (choices.request == ConvertChoices::Request::Version) {
        line.kind = CommandLine::Kind::Version;
        return line;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!given[i]) continue;
        if (std::string wrong = CheckGiven(table[i], choices); !wrong.empty()) return Usage(wrong);
    }
    if (std::string wrong = MakeConvertPlan(choices, terminals, line.plan); !wrong.empty()) {
        return Usage(wrong);
    }
    return line;
}

}  // namespace veltral::cli
