// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace veltral::cli {

// The usage lines printed after a usage error and before the help.
extern const char* const kConvertUsage;

// The whole of --help: the usage, what the program does, every option of
// the option table under its group's heading, the exit status.
std::string ConvertHelp();

// The whole of --version: the version, the copyright and the licence.
std::string ConvertVersion();

}  // namespace veltral::cli
