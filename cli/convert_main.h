// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace veltral::cli {

// The whole of veltral-convert for its arguments (without the program's
// name): the help or the version on `out`, a usage error on `errors` (exit
// 2), or the job run (RunConvert). Returns the exit status.
int ConvertMain(const std::vector<std::string>& arguments, std::ostream& out,
                std::ostream& errors);

}  // namespace veltral::cli
