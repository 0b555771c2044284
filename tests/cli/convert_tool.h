#pragma once

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace veltral::testing {

// Runs the built veltral-convert in `folder`.
inline ProgramResult Convert(const std::vector<std::string>& arguments, const TempFolder& folder,
                             const std::optional<std::string>& input = std::nullopt) {
    return RunProgram(VELTRAL_CONVERT_PATH, arguments, folder.path(), input);
}

// The system's texts for a file that is not there, a folder that is not, and
// a folder where a file should be, as messages quote them. Windows tells the
// first two apart (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND).
#ifdef _WIN32
inline std::string NoSuchFileText() { return std::system_category().message(2); }
inline std::string NoSuchFolderText() { return std::system_category().message(3); }
#else
inline std::string NoSuchFileText() { return std::strerror(ENOENT); }
inline std::string NoSuchFolderText() { return std::strerror(ENOENT); }
#endif
inline std::string IsAFolderText() { return std::strerror(EISDIR); }

}  // namespace veltral::testing
