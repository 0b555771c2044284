// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include "files/system_error.h"
#include "files/windows_support.h"

namespace veltral {

std::error_code LastSystemError() noexcept {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

// The C++ library takes the texts from FormatMessageA (system codes) and the
// C runtime (errno values), both in the ANSI code page.
std::string SystemErrorText(const std::error_code& code) {
    return NarrowFromCodePage(code.message());
}

}  // namespace veltral
