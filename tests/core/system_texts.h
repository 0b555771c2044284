// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace veltral::testing {

// The system's texts for a file that is not there, a folder that is not, and
// a folder where a file should be, as messages quote them. Windows tells the
// first two apart (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND) and names them
// in its own words; a folder is the engine's own EISDIR everywhere.
#ifdef _WIN32
inline std::string NoSuchFileText() { return std::system_category().message(2); }
inline std::string NoSuchFolderText() { return std::system_category().message(3); }
#else
inline std::string NoSuchFileText() { return std::strerror(ENOENT); }
inline std::string NoSuchFolderText() { return std::strerror(ENOENT); }
#endif
inline std::string IsAFolderText() { return std::strerror(EISDIR); }

}  // namespace veltral::testing
