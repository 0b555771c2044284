#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>

namespace veltral {
namespace {

// 0 means "not read from the regional settings yet".
std::atomic<char> g_separator{0};

}  // namespace

char RegionalDecimalSeparator() noexcept {
    char separator = '.';
    if (locale_t regional = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, regional);
        if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') separator = radix[0];
        freelocale(regional);
    }
    return separator;
}

char DecimalSeparator() noexcept {
    char separator = g_separator.load(std::memory_order_relaxed);
    if (separator == 0) {
        char expected = 0;
        separator = RegionalDecimalSeparator();
        if (!g_separator.compare_exchange_strong(expected, separator)) separator = expected;
    }
    return separator;
}

void SetDecimalSeparator(char separator) noexcept {
    g_separator.store(separator == 0 ? '.' : separator, std::memory_order_relaxed);
}

}  // namespace veltral
