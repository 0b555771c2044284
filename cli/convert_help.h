// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

namespace veltral::cli {

// The usage lines printed after a usage error and before the help.
extern const char* const kConvertUsage;
// The rest of --help: every option, the formats, the exit status.
extern const char* const kConvertHelp;

}  // namespace veltral::cli
