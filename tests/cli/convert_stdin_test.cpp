// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Standard input that is a regular file a program before veltral-convert
// has partly read (`{ read header; veltral-convert ...; } < file`): only
// the bytes from where it stands are the input, however it is read
// (counted first, read twice, cut into chunks for the threads).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "convert_tool.h"

namespace veltral::testing {
namespace {

// Runs veltral-convert in `folder` with standard input the file `path`
// read from byte `offset` on.
ProgramResult ConvertFromOffset(const std::vector<std::string>& arguments, const TempFolder& folder,
                                const std::string& path, off_t offset) {
    const std::string out = folder.file("out.txt");
    const std::string err = folder.file("err.txt");
    const pid_t pid = StartProgram(VELTRAL_CONVERT_PATH, arguments, folder.path(), [&] {
        const int input = ::open(path.c_str(), O_RDONLY);
        const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0 || errors < 0 || ::lseek(input, offset, SEEK_SET) != offset ||
            ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) {
            ::_exit(126);
        }
    });
    ProgramResult result;
    result.exitCode = WaitForProgram(pid);
    result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    return result;
}

std::string Samples(int count, int seed) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(((i * 7919 + seed) % 1999 - 999) / 1000.0) + "\n";
    }
    return text;
}

TEST(ConvertStandardInput, AFileReadFromWhereItStands) {
    struct Case {
        const char* name;
        const char* wordFormat;  // the input's words, "" for samples
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"hex on one thread", "", {"-j", "1", "-f", "hex"}},
        {"hex on threads", "", {"-j", "8", "--chunk-size", "64", "-f", "hex"}},
        {"mif, counted first", "", {"-j", "8", "-f", "mif"}},
        {"c, counted first", "", {"-j", "1", "-f", "c", "--name", "taps"}},
        {"fraction bits chosen, read twice", "", {"--frac", "auto", "--bits", "12"}},
        {"memh to c, counted first",
         "memh",
         {"--decode", "-i", "memh", "-f", "c", "--name", "taps"}},
        {"mif on threads", "mif", {"--decode", "-i", "mif", "-j", "8", "--chunk-size", "64"}},
        {"table on threads", "table", {"--decode", "-i", "table", "-j", "8", "--chunk-size", "64"}},
        {"c on one thread", "c", {"--decode", "-i", "c", "-j", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("before.dat", Samples(300, 1));
        folder.write("after.dat", Samples(500, 2));
        std::string before = ReadBytes(folder.file("before.dat"));
        std::string after = ReadBytes(folder.file("after.dat"));
        if (*c.wordFormat != '\0') {
            for (std::string* text : {&before, &after}) {
                folder.write("s.dat", *text);
                const ProgramResult words = Convert({"-f", c.wordFormat, "s.dat"}, folder);
                ASSERT_EQ(words.exitCode, 0) << words.err;
                *text = words.out;
            }
        }
        folder.write("after.in", after);
        folder.write("both.in", before + after);
        std::vector<std::string> named = c.arguments;
        named.push_back("after.in");
        const ProgramResult expected = Convert(named, folder);
        ASSERT_EQ(expected.exitCode, 0) << expected.err;
        const ProgramResult run = ConvertFromOffset(c.arguments, folder, folder.file("both.in"),
                                                    static_cast<off_t>(before.size()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.out == expected.out) << "the output differs from the rest's alone";
    }
}

}  // namespace
}  // namespace veltral::testing
