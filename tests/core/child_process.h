// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

#include <functional>

namespace veltral::testing {

// The user tests switch to when they run as root, to see what an ordinary
// user may do: nobody, with its group.
inline constexpr uid_t kNobody = 65534;

// Runs `body` in a forked child process and returns the child's exit status
// (body's result), or -N when signal N ended it. For what must not happen in
// the test process itself: changing user, a signal that ends the process.
int InChildProcess(const std::function<int()>& body);

// In a child process run as root: becomes nobody (user and group 65534, no
// other groups). Returns false when that fails.
bool BecomeNobody();

}  // namespace veltral::testing
