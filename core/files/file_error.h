#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltral {

// A file that could not be opened, read, written or replaced.
// what() is "PATH: cannot ACTION: REASON", REASON the system's text for
// errorCode (an errno value).
class FileError : public std::runtime_error {
public:
    enum class Action { Open, Read, Write, Replace };

    FileError(Action action, std::string path, int errorCode);

    Action action() const noexcept { return action_; }
    const std::string& path() const noexcept { return path_; }
    int errorCode() const noexcept { return errorCode_; }
    // The system's text for errorCode, in the user's language where the
    // process's locale provides one.
    std::string reason() const;
    // what() without the path: "cannot ACTION: REASON".
    std::string problem() const;

  private:
    Action action_;
    std::string path_;
    int errorCode_;
};

// A message about line `line` of the file `name`: "NAME:LINE: MESSAGE".
std::string LineMessage(std::string_view name, std::size_t line, std::string_view message);

}  // namespace veltral
