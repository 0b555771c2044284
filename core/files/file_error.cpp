// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/file_error.h"

#include "files/system_error.h"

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

}  // namespace

FileError::FileError(Action action, std::string path, int errnoValue)
    : FileError(action, std::move(path), std::error_code(errnoValue, std::generic_category())) {}

FileError::FileError(Action action, std::string path, std::error_code code)
    : std::runtime_error(path + ": " + ActionText(action) + ": " + SystemErrorText(code)),
      action_(action),
      path_(std::move(path)),
      code_(code) {}

int FileError::errorCode() const noexcept {
    const std::error_condition condition = code_.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : 0;
}

std::string FileError::reason() const { return SystemErrorText(code_); }

std::string FileError::problem() const {
    return std::string(ActionText(action_)) + ": " + SystemErrorText(code_);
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
