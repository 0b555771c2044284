#include "files/file_error.h"

#include <cstring>

namespace veltral {
namespace {

const char* ActionText(FileError::Action action) {
    switch (action) {
        case FileError::Action::Open: return "cannot open";
        case FileError::Action::Read: return "cannot read";
        case FileError::Action::Write: return "cannot write";
        case FileError::Action::Replace: return "cannot replace";
    }
    return "cannot use";
}

std::string SystemText(int errorCode) {
    char buffer[256];
    // GNU strerror_r: returns the text, which may or may not be `buffer`.
    return ::strerror_r(errorCode, buffer, sizeof buffer);
}

}  // namespace

FileError::FileError(Action action, std::string path, int errorCode)
    : std::runtime_error(path + ": " + ActionText(action) + ": " + SystemText(errorCode)),
      action_(action),
      path_(std::move(path)),
      errorCode_(errorCode) {}

std::string FileError::reason() const { return SystemText(errorCode_); }

std::string FileError::problem() const {
    return std::string(ActionText(action_)) + ": " + SystemText(errorCode_);
}

std::string LineMessage(std::string_view name, std::size_t line, std::string_view message) {
    std::string text(name);
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += message;
    return text;
}

}  // namespace veltral
