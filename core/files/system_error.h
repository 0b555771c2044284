// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <system_error>

namespace veltral {

// The platform's side of file errors, for the platform files.

// The error of the system call that failed last on this thread: errno on
// POSIX, GetLastError() on Windows, in std::system_category.
std::error_code LastSystemError() noexcept;

// The system's text for `code`, in UTF-8 (on Windows converted from the
// code page the system's texts come in), in the user's language where the
// system provides one; "" when it has none.
std::string SystemErrorText(const std::error_code& code);

}  // namespace veltral
