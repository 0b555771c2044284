// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <cerrno>

#include "files/system_error.h"

namespace veltral {

std::error_code LastSystemError() noexcept { return {errno, std::system_category()}; }

// The C library's texts are in the locale's encoding, which is UTF-8 on the
// systems this runs on.
std::string SystemErrorText(const std::error_code& code) { return code.message(); }

}  // namespace veltral
