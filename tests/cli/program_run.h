#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltral::testing {

// What one run of a program left behind.
struct ProgramResult {
    int exitCode = -1;  // the exit status, or -signal when a signal ended it
    std::string out;    // standard output, byte for byte
    std::string err;    // standard error, byte for byte
};

// Runs `program` with `arguments` in the folder `workingFolder`, standard
// input read from `input` (from /dev/null when there is none), and waits for
// it to end.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder,
                         const std::optional<std::string>& input = std::nullopt);

}  // namespace veltral::testing
