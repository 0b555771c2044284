// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "bash_completion.h"

#include <string_view>

namespace veltral::cli {
namespace {

constexpr std::string_view kHeading =
    "# Bash completion of veltral-convert: option names, the words after the\n"
    "# options that take words, file names. Made from the program's option\n"
    "# table (cli/convert_option_table.cpp) at build time.\n"
    "\n";

// What the functions below do with the lists that come before them.
constexpr std::string_view kFunctions = R"BASH(
# The long option that $1 stands for: itself, or the one long option it
# abbreviates; nothing when it is unknown or ambiguous.
_veltral_convert_full() {
    local name
    local -a found=()
    for name in $_veltral_convert_long; do
        if [[ $name == "$1" ]]; then
            printf '%s\n' "$name"
            return
        fi
        [[ $name == "$1"* ]] && found+=("$name")
    done
    if ((${#found[@]} == 1)); then printf '%s\n' "${found[0]}"; fi
}

# Completes the argument $2 of option $1, each reply after the prefix $3.
_veltral_convert_argument() {
    local takes reply
    takes=$(_veltral_convert_takes "$1")
    case $takes in
        words\ *)
            mapfile -t COMPREPLY < <(compgen -P "$3" -W "${takes#words }" -- "$2") ;;
        files)
            compopt -o filenames 2>/dev/null
            COMPREPLY=()
            while IFS= read -r reply; do COMPREPLY+=("$3$reply"); done < <(compgen -f -- "$2") ;;
        *)
            COMPREPLY=() ;;
    esac
}

# Short options together ("-qfme"): completes the argument of the first one
# that takes one and whose argument has begun; 1 when there is none.
_veltral_convert_group() {
    local word=$1 i letter
    for ((i = 1; i < ${#word}; i++)); do
        letter=${word:i:1}
        if [[ $(_veltral_convert_takes "-$letter") != none ]]; then
            (( i + 1 < ${#word} )) || return 1
            _veltral_convert_argument "-$letter" "${word:i+1}" "${word:0:i+1}"
            return 0
        fi
    done
    return 1
}

# Whether the short options together in $1 end in one that takes the next
# word as its argument.
_veltral_convert_group_expects() {
    local word=$1 i
    for ((i = 1; i < ${#word}; i++)); do
        if [[ $(_veltral_convert_takes "-${word:i:1}") != none ]]; then
            (( i + 1 == ${#word} ))
            return
        fi
    done
    return 1
}

_veltral_convert() {
    # The words up to the cursor, "--name=value" joined where bash cut it
    # at "=" (COMP_WORDBREAKS).
    local -a args=()
    local i word join=0 cut=0
    for ((i = 1; i <= COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == = ]] && ((${#args[@]})) && [[ ${args[-1]} == --* && ${args[-1]} != *=* ]]; then
            args[-1]+="="
            join=1
            ((i == COMP_CWORD)) && cut=1
        elif ((join)); then
            args[-1]+=$word
            join=0
            ((i == COMP_CWORD)) && cut=1
        else
            args+=("$word")
        fi
    done
    local n=${#args[@]}
    local cur=${args[n-1]} expect="" ended=0 full
    # The words before: options, their arguments, operands, as getopt_long reads them.
    for ((i = 0; i < n - 1; i++)); do
        word=${args[i]}
        if [[ -n $expect ]]; then
            expect=""
        elif ((ended)); then
            :
        elif [[ $word == -- ]]; then
            ended=1
        elif [[ $word == --*=* ]]; then
            :
        elif [[ $word == --* ]]; then
            full=$(_veltral_convert_full "$word")
            [[ -n $full && $(_veltral_convert_takes "$full") != none ]] && expect=$full
        elif [[ $word == -?* ]] && _veltral_convert_group_expects "$word"; then
            expect=$word
        fi
    done
    if [[ -n $expect ]]; then
        [[ $expect == --* ]] || expect=-${expect: -1}
        _veltral_convert_argument "$expect" "$cur" ""
        return
    fi
    if ((!ended)); then
        case $cur in
            --*=*)
                full=$(_veltral_convert_full "${cur%%=*}")
                local prefix="${cur%%=*}="
                ((cut)) && prefix=""
                _veltral_convert_argument "$full" "${cur#*=}" "$prefix"
                return ;;
            -*)
                if [[ $cur != --* ]] && _veltral_convert_group "$cur"; then return; fi
                mapfile -t COMPREPLY < <(compgen -W "$_veltral_convert_long $_veltral_convert_short" -- "$cur")
                return ;;
        esac
    fi
    _veltral_convert_argument --all "$cur" ""
}

complete -F _veltral_convert veltral-convert
)BASH";

}  // namespace

std::string BashCompletion(std::span<const OptionDeclaration> table) {
    std::string longNames;
    std::string shortNames;
    std::string takes;
    for (const OptionDeclaration& option : table) {
        if (!longNames.empty()) longNames += ' ';
        longNames += "--" + std::string(option.name);
        std::string patterns = "--" + std::string(option.name);
        if (option.letter != 0) {
            if (!shortNames.empty()) shortNames += ' ';
            shortNames += std::string("-") + option.letter;
            patterns = std::string("-") + option.letter + "|" + patterns;
        }
        if (option.argument.empty()) continue;
        std::string what;
        switch (option.completes) {
            case Completes::Words:
                what = "words";
                for (const std::string_view word : option.words()) what += " " + std::string(word);
                break;
            case Completes::Files:
                what = "files";
                break;
            case Completes::Nothing:
                what = "other";
                break;
        }
        takes += "        " + patterns + ") echo '" + what + "' ;;\n";
    }
    std::string script(kHeading);
    script += "_veltral_convert_long='" + longNames + "'\n";
    script += "_veltral_convert_short='" + shortNames + "'\n";
    script +=
        "\n"
        "# What follows option $1 (given in full): \"words LIST\", \"files\", \"other\"\n"
        "# (a number or a text), or \"none\" when it takes no argument.\n"
        "_veltral_convert_takes() {\n"
        "    case $1 in\n" +
        takes +
        "        *) echo none ;;\n"
        "    esac\n"
        "}\n";
    script += kFunctions;
    return script;
}

}  // namespace veltral::cli
