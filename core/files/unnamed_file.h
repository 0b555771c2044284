#pragma once

#include <string>

namespace veltral {

// Opens a new temporary file in `folder` for reading and writing that has no
// name, so it disappears with its last descriptor (O_TMPFILE, or a named
// file removed at once where the file system lacks it). Returns the
// descriptor, or -1 with errno set.
int OpenUnnamedFile(const std::string& folder);

}  // namespace veltral
