// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <langinfo.h>
#include <locale.h>

#include "files/regional_settings.h"

namespace veltral {

char RegionalDecimalSeparator() noexcept {
    char separator = '.';
    if (locale_t regional = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, regional);
        if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') separator = radix[0];
        freelocale(regional);
    }
    return separator;
}

}  // namespace veltral
