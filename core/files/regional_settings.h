#pragma once

namespace veltral {

// The decimal separator of the user's regional settings (LC_NUMERIC, or
// LC_ALL / LANG, from the environment), read afresh without changing the
// process's C locale; "." when the locale is unknown or its separator is not
// a single byte.
char RegionalDecimalSeparator() noexcept;

}  // namespace veltral
