// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

namespace veltral {

// The decimal separator of the user's regional settings, read afresh: on
// POSIX LC_NUMERIC (or LC_ALL / LANG) from the environment, without changing
// the process's C locale; on Windows the user's decimal symbol. "." when the
// locale is unknown or its separator is not a single byte (on Windows: not
// one printable ASCII character).
char RegionalDecimalSeparator() noexcept;

}  // namespace veltral
