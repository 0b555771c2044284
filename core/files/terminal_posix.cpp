// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <unistd.h>

#include "files/terminal.h"

namespace veltral {

bool StandardErrorIsTerminal() noexcept { return ::isatty(STDERR_FILENO) == 1; }

bool StandardInputIsTerminal() noexcept { return ::isatty(STDIN_FILENO) == 1; }

}  // namespace veltral
