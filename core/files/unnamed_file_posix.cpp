// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/file_error.h"
#include "files/system_error.h"
#include "files/unnamed_file.h"

namespace veltral {

int OpenUnnamedFile(const std::string& folder) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw FileError(FileError::Action::Open, UnnamedFileName(folder), LastSystemError());
    }
#endif
    std::string name = folder + "/.veltral-spool.XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named < 0) {
        throw FileError(FileError::Action::Open, UnnamedFileName(folder), LastSystemError());
    }
    ::unlink(name.c_str());
    return named;
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace veltral
