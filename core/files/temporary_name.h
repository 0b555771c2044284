// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace veltral {

// A new name for a temporary file beside `target`, in its folder:
// ".NAME.tmpN", NAME the target's file name cut to 200 bytes so that the
// whole stays within the longest file name (255 bytes, or characters on
// Windows), N a random number below 10^9. Nothing is asked of the file
// system: the caller creates the file exclusively and asks again when the
// name is taken.
std::string TemporaryNameBeside(const std::string& target);

}  // namespace veltral
