// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include "files/regional_settings.h"

namespace veltral {

char RegionalDecimalSeparator() noexcept {
    wchar_t text[8] = {};
    // The count includes the terminating zero: 2 is one character.
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
    if (length == 2 && text[0] > 0x20 && text[0] < 0x7F) return static_cast<char>(text[0]);
    return '.';
}

}  // namespace veltral
