// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The bash completion of veltral-convert, as built, driven by bash itself:
// the script sourced, its function found through `complete -p`, called with
// COMP_WORDS and COMP_CWORD as bash sets them, and COMPREPLY read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace veltral::testing {
namespace {

using Words = std::vector<std::string>;

constexpr const char* kBash = "/bin/bash";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// COMPREPLY, sorted, for the command line `words` with the cursor at the
// end of the last one, in `folder`.
std::vector<std::string> Complete(const Words& words, const TempFolder& folder) {
    const std::string script =
        "source \"$1\" || exit 3\n"
        "registered=$(complete -p veltral-convert) || exit 4\n"
        "[[ $registered == 'complete -F '*' veltral-convert' ]] || exit 5\n"
        "function=${registered#complete -F }; function=${function%% *}\n"
        "shift\n"
        "COMP_WORDS=(\"$@\")\n"
        "COMP_CWORD=$(($# - 1))\n"
        "COMP_LINE=\"$*\"\n"
        "COMP_POINT=${#COMP_LINE}\n"
        "COMPREPLY=(stale)\n"
        "\"$function\" veltral-convert \"${COMP_WORDS[COMP_CWORD]}\" "
        "\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    Words arguments = {"--norc", "--noprofile", "-c", script, "bash", VELTRAL_BASH_COMPLETION};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const ProgramResult result = RunProgram(kBash, arguments, folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<std::string> replies = Lines(result.out);
    if (replies == std::vector<std::string>{""}) replies.clear();  // printf of no word
    std::sort(replies.begin(), replies.end());
    return replies;
}

std::string Joined(const Words& words) {
    std::string text;
    for (const std::string& word : words) text += "[" + word + "]";
    return text;
}

class BashCompletion : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kBash)) GTEST_SKIP() << "no bash";
        folder_.write("a.dat", "0.5\n");
        folder_.write("b.mem", "4000\n");
        folder_.write("-odd.dat", "");
        std::filesystem::create_directory(folder_.file("d"));
    }
    TempFolder folder_;
};

TEST_F(BashCompletion, WordsOptionsAndFiles) {
    const Words formats = {"bin",         "c",    "coe",         "coe-fir", "csv",
                           "grid",        "hex",  "ihex",        "lattice-mem", "levels",
                           "memb",        "memh", "mif",         "npy",     "quartus-hex",
                           "sv",          "table", "values",     "vhdl",    "xilinx-mem"};
    struct Case {
        Words words;  // after the command's name; the last is the one completed
        Words replies;
    };
    const Case cases[] = {
        {{"-f", ""}, formats},
        {{"-f", "me"}, {"memb", "memh"}},
        {{"--format", "co"}, {"coe", "coe-fir"}},
        {{"--form", "me"}, {"memb", "memh"}},  // an abbreviation, as getopt_long takes it
        // "--format=co" as bash cuts it at "=", and as one word when "=" is
        // not among its word breaks.
        {{"--format", "=", "co"}, {"coe", "coe-fir"}},
        {{"--format", "="}, formats},
        {{"--format=co"}, {"--format=coe", "--format=coe-fir"}},
        {{"-fme"}, {"-fmemb", "-fmemh"}},
        {{"-qfme"}, {"-qfmemb", "-qfmemh"}},
        {{"-m", "h"}, {"half-down", "half-odd", "half-zero"}},
        {{"--mode", "c"}, {"ceil", "convergent"}},
        {{"--code", ""}, {"ob", "sm", "tc", "us"}},
        {{"--overflow", "w"}, {"wrap"}},
        {{"--radix", "b"}, {"bin"}},
        {{"--byte-order", ""}, {"big", "little"}},
        {{"--eol", ""}, {"crlf", "lf"}},
        {{"--c-type", "s"}, {"signed"}},
        {{"--decode", "-i", "c"}, {"c", "coe", "coe-fir", "csv"}},
        {{"--decode", "-i", "v"}, {"vhdl"}},  // values are not read back
        {{"--frac", ""}, {"auto"}},
        // A number or a text: nothing to offer, not even options.
        {{"--bits", ""}, {}},
        {{"-j", ""}, {}},
        {{"--value", "-"}, {}},
        {{"--name", "t"}, {}},
        // Options.
        {{"--by"}, {"--byte-order"}},
        {{"--c"}, {"--c-type", "--chunk-size", "--code", "--complex"}},
        {{"--q"}, {"--quiet"}},
        {{"a.dat", "--he"}, {"--header", "--help"}},
        // Files: the operand, and after -o and --all.
        {{""}, {"-odd.dat", "a.dat", "b.mem", "d"}},
        {{"-f", "memh", "a"}, {"a.dat"}},
        {{"-o", "b"}, {"b.mem"}},
        {{"--output", "="}, {"-odd.dat", "a.dat", "b.mem", "d"}},
        {{"--all", "a"}, {"a.dat"}},
        {{"-o", "-f", ""}, {"-odd.dat", "a.dat", "b.mem", "d"}},  // -f is -o's file
        {{"-qo", "-f", "a"}, {"a.dat"}},
        {{"--", "-"}, {"-odd.dat"}},  // after "--" everything is a file
        {{"--", "-o", "-f", "b"}, {"b.mem"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.words));
        Words words = {"veltral-convert"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(Complete(words, folder_), c.replies);
    }
    // Every option of the program, long and short, after a lone "-".
    const std::vector<std::string> options = Complete({"veltral-convert", "-"}, folder_);
    EXPECT_EQ(options.size(), 26u + 8u) << Joined(options);
    for (const char* option :
         {"--mode", "--version", "-V", "-q", "--decode", "--input-format", "--response"}) {
        EXPECT_NE(std::find(options.begin(), options.end(), option), options.end()) << option;
    }
}

// Installed under share/bash-completion/completions, the file is found by
// bash-completion's own loader, as bash finds it on the first Tab.
TEST_F(BashCompletion, TheLoaderFindsIt) {
    const char* const loader = "/usr/share/bash-completion/bash_completion";
    if (!std::filesystem::exists(loader)) GTEST_SKIP() << "bash-completion is not installed";
    const std::filesystem::path share =
        std::filesystem::path(VELTRAL_BASH_COMPLETION).parent_path().parent_path().parent_path();
    const std::string script =
        "BASH_COMPLETION_USER_DIR=/nonexistent XDG_DATA_DIRS=\"$1\"\n"
        "source \"$2\" || exit 3\n"
        "__load_completion veltral-convert || exit 4\n"
        "complete -p veltral-convert\n";
    const ProgramResult result =
        RunProgram(kBash, {"--norc", "--noprofile", "-c", script, "bash", share.string(), loader},
                   folder_.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "complete -F _veltral_convert veltral-convert\n");
}

}  // namespace
}  // namespace veltral::testing
