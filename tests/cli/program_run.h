// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <functional>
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
// input read from `input` (from /dev/null, or NUL, when there is none), and
// waits for it to end. On Windows the arguments are quoted as
// CommandLineToArgvW splits them, and a "/" in `program` is a "\".
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder,
                         const std::optional<std::string>& input = std::nullopt);

#ifndef _WIN32
// Starts `program` with `arguments` in `workingFolder` and returns its
// process id; `prepare` runs in the new process just before the program
// replaces it, to connect its standard streams (which it otherwise inherits)
// or change its user.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder, const std::function<void()>& prepare);

// Waits for a started program to end: its exit status, or -N when signal N
// ended it.
int WaitForProgram(pid_t pid);
#endif

}  // namespace veltral::testing
