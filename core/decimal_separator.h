#pragma once

namespace veltral {

// The process-wide decimal separator read by StrToFloat and written by
// FloatToStr. It starts as the user's regional setting (LC_NUMERIC, or LC_ALL
// / LANG, from the environment) the first time it is read; the window forces
// "." for its whole run and puts the old one back at the end. Result files
// always use ".", whatever it holds. Safe to read and write from any thread.
char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;

// The decimal separator of the user's regional settings, read afresh from the
// environment without changing the process's C locale; "." when the locale
// is unknown or has a multi-byte separator.
char RegionalDecimalSeparator() noexcept;

}  // namespace veltral
