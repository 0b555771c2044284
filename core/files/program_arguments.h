// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace veltral {

// For a command-line program to call first, with main()'s parameters: the
// arguments after the program's name, in UTF-8. On POSIX they are argv's
// bytes as they are; on Windows they come from the wide command line
// (GetCommandLineW, split as the C runtime splits it), so names in any
// script reach the program whole, and the standard streams are switched to
// binary mode, so every byte written is the byte that arrives.
std::vector<std::string> PrepareCommandLineProgram(int argc, char** argv);

}  // namespace veltral
