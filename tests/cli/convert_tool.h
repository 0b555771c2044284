// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "system_texts.h"
#include "temp_folder.h"

namespace veltral::testing {

// Runs the built veltral-convert in `folder`.
inline ProgramResult Convert(const std::vector<std::string>& arguments, const TempFolder& folder,
                             const std::optional<std::string>& input = std::nullopt) {
    return RunProgram(VELTRAL_CONVERT_PATH, arguments, folder.path(), input);
}

// The arguments joined by spaces, for a test's trace.
inline std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += argument + " ";
    return text;
}

}  // namespace veltral::testing
