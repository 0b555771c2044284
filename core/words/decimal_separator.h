// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

namespace veltral {

// The process-wide decimal separator read by StrToFloat and written by
// FloatToStr. It holds "." until a program sets it; the window starts it at
// the user's regional setting (see RegionalDecimalSeparator), forces "." for
// its whole run and puts the old one back at the end. Result files always use
// ".", whatever it holds. Safe to read and write from any thread; a separator
// of 0 is taken as ".".
char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;

}  // namespace veltral
