// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace veltral {

// Opens a new temporary file in `folder` (UTF-8) for reading and writing
// that has no name, so it disappears with its descriptor, also when the
// process is killed: O_TMPFILE, or a named file removed at once where the
// file system lacks it; on Windows a file deleted on close. Returns the
// descriptor (see descriptor.h). Throws FileError (Open) naming
// UnnamedFileName(folder).
int OpenUnnamedFile(const std::string& folder);

// How messages name such a file: "temporary file in FOLDER".
inline std::string UnnamedFileName(const std::string& folder) {
    return "temporary file in " + folder;
}

// The folder for temporary files of output without a folder of its own:
// $TMPDIR, or /tmp, on POSIX; on Windows the user's temporary folder
// (GetTempPathW: %TMP%, %TEMP%, ...) without its final backslash.
std::string TemporaryFolder();

}  // namespace veltral
