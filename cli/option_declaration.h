// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/memory_formats.h"

namespace veltral::cli {

struct ConvertChoices;

// Where --help lists an option: under a heading of its own, or (Program)
// at the end without one.
enum class OptionGroup { Words, Output, Speed, Decoding, Program };

// What the shell offers as an option's argument.
enum class Completes { Nothing, Files, Words };

// A row of --help of its own after an option's, for a form of it worth a
// line: "--frac auto".
struct HelpRow {
    std::string_view usage;  // the left column after the indent: "--frac auto"; "" for none
    std::string_view text;   // lines separated by '\n'
};

// One option of veltral-convert: everything that the parsing, --help and
// the shell's completion know of it, with its handling. Adding an option is
// adding one of these to the table (convert_option_table.cpp).
struct OptionDeclaration {
    std::string_view name{};      // the long name without "--": "mode"
    char letter = 0;              // the short name: 'm' for -m; 0 for none
    std::string_view argument{};  // its argument's name in --help ("MODE"); "" when it takes none
    std::string_view missing{};   // the usage error when its argument is missing
    OptionGroup group = OptionGroup::Output;
    // Its text in --help, lines separated by '\n'; {min-bits}, {max-bits},
    // {default-bits}, {min-frac}, {max-frac}, {max-packed}, {max-threads},
    // {min-chunk}, {default-chunk}, {min-response} and {max-response} stand
    // for the limits.
    std::string_view help{};
    // Instead of `help`, its rows made from another table (the formats'):
    // the first line begins with `first` (the option's usage up to the text
    // column), the others with `next`, none longer than `width`; each ends
    // with '\n'.
    std::string (*makeHelp)(std::string_view first, std::string_view next,
                            std::size_t width) = nullptr;
    HelpRow moreHelp{};
    Completes completes = Completes::Nothing;
    std::vector<std::string_view> (*words)() = nullptr;  // for Completes::Words
    // A choice of memory files that only some formats take: a usage error
    // "--NAME needs -f FORMATS" when the output's format does not.
    std::optional<LayoutOption> takenBy{};
    // Takes the option's argument ("" for none) into the choices; "" or
    // the usage error.
    std::string (*apply)(ConvertChoices& choices, const std::string& argument) = nullptr;
    // Once every argument is read, for an option that was given: "" or the
    // usage error of a value that does not go with the others.
    std::string (*check)(const ConvertChoices& choices) = nullptr;
};

}  // namespace veltral::cli
