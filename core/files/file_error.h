// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace veltral {

// A file that could not be opened, read, written or replaced.
// what() is "PATH: cannot ACTION: REASON", REASON the system's text for the
// error.
class FileError : public std::runtime_error {
public:
    enum class Action { Open, Read, Write, Replace };

    // `errnoValue`: an errno value (ENOENT, EISDIR, ...), the same on every
    // platform.
    FileError(Action action, std::string path, int errnoValue);
    // `code`: the system's own code of a failed call (see LastSystemError).
    FileError(Action action, std::string path, std::error_code code);

    Action action() const noexcept { return action_; }
    const std::string& path() const noexcept { return path_; }
    // The errno value the error stands for (a Windows code is mapped to its
    // errno: ERROR_FILE_NOT_FOUND gives ENOENT, ERROR_ACCESS_DENIED EACCES),
    // or 0 when it has none.
    int errorCode() const noexcept;
    // The error as the system gave it.
    const std::error_code& code() const noexcept { return code_; }
    // The system's text for the error, in UTF-8, in the user's language
    // where the system provides one.
    std::string reason() const;
    // what() without the path: "cannot ACTION: REASON".
    std::string problem() const;

  private:
    Action action_;
    std::string path_;
    std::error_code code_;
};

// A message about line `line` of the file `name`: "NAME:LINE: MESSAGE".
std::string LineMessage(std::string_view name, std::size_t line, std::string_view message);

}  // namespace veltral
