// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace veltral::cli {

// The usage lines printed after a usage error and before the help.
extern const char* const kConvertUsage;
// The rest of --help: every option, the formats, the exit status.
const std::string& ConvertHelp();

}  // namespace veltral::cli
