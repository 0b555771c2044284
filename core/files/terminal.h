// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

namespace veltral {

// Whether standard error is a terminal that a progress line may be drawn
// on, with the ANSI sequences it uses ("\r", "\033[K"). On Windows: a
// console, whose processing of those sequences is switched on here; a
// console that cannot (before Windows 10) counts as none, so nothing
// garbled is drawn.
bool StandardErrorIsTerminal() noexcept;

// Whether standard input is a terminal (on Windows, a console): input typed
// there is converted as it comes, line by line.
bool StandardInputIsTerminal() noexcept;

}  // namespace veltral
