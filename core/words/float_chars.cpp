// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/float_chars.h"

#include <cmath>

#include "words/exact_digits.h"

#if VELTRAL_HAVE_FAST_FLOAT
#include <fast_float/fast_float.h>
#elif !VELTRAL_USE_STD_FROM_CHARS
#error "Without the standard library's std::from_chars for double, fast_float is needed"
#endif

namespace veltral {
namespace {

constexpr int kLeastPosition = -1074;  // every double is a multiple of 10^-1074

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A text written left to right, its end checked at every character: once
// full it takes nothing more and reports errc::value_too_large.
class TextOut {
  public:
    TextOut(char* first, char* last) noexcept : at_(first), last_(last) {}

    void put(char c) noexcept {
        if (at_ == last_) {
            full_ = true;
            return;
        }
        *at_++ = c;
    }
    void put(const char* text) noexcept {
        while (*text != '\0') put(*text++);
    }
    void repeat(char c, long long times) noexcept {
        for (; times > 0 && !full_; --times) put(c);
    }
    // The digits of `d` with indices from..to-1, zeros past its count.
    void digits(const ExactDigits& d, long long from, long long to) noexcept {
        for (long long i = from; i < to && !full_; ++i) put(i < d.count ? d.digits[i] : '0');
    }
    // "e", the sign and at least two digits.
    void exponent(int x) noexcept {
        put('e');
        put(x < 0 ? '-' : '+');
        const int magnitude = x < 0 ? -x : x;
        if (magnitude >= 100) put(static_cast<char>('0' + magnitude / 100));
        put(static_cast<char>('0' + magnitude / 10 % 10));
        put(static_cast<char>('0' + magnitude % 10));
    }

    std::to_chars_result result() const noexcept {
        if (full_) return {last_, std::errc::value_too_large};
        return {at_, std::errc()};
    }

  private:
    char* at_;
    char* last_;
    bool full_ = false;
};

// The digits of `d` (worth d1.d2... * 10^exponent10) in fixed notation up to
// the digit of 10^-decimals: zeros before the point where the digits stop,
// "0." and zeros before digits below one.
void PutFixed(TextOut& out, const ExactDigits& d, long long decimals) {
    const long long x = d.exponent10;
    if (d.length == 0 || x < 0) {
        out.put('0');
    } else {
        out.digits(d, 0, x + 1);
    }
    if (decimals <= 0) return;
    out.put('.');
    if (d.length == 0) {
        out.repeat('0', decimals);
        return;
    }
    // Position -j is index x + j.
    const long long leadingZeros = x < -1 ? -x - 1 : 0;
    out.repeat('0', leadingZeros < decimals ? leadingZeros : decimals);
    const long long from = x + 1 + leadingZeros;
    out.digits(d, from, x + 1 + decimals);
}

// d1[.d2...dn]e±xx with `shown` digits.
void PutScientific(TextOut& out, const ExactDigits& d, long long shown) {
    out.digits(d, 0, 1);
    if (shown > 1) {
        out.put('.');
        out.digits(d, 1, shown);
    }
    out.exponent(d.exponent10);
}

// Rounded to a multiple of 10^lastPosition, which may lie below the
// positions where a double has digits.
void RoundedAt(double magnitude, long long lastPosition, ExactDigits& d) {
    const int position =
        lastPosition < kLeastPosition ? kLeastPosition : static_cast<int>(lastPosition);
    RoundedDigits(magnitude, position, d);
}

void PutShortest(TextOut& out, double magnitude) {
    ExactDigits d;
    ShortestDigits(magnitude, d);
    const int n = d.length;
    const int x = d.exponent10;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (x >= 100 || x <= -100 ? 3 : 2);
    const int fixedLength = x >= 0 ? (n > x + 1 ? n + 1 : x + 1) : n + 1 - x;
    if (fixedLength > scientificLength) {
        PutScientific(out, d, n);
    } else if (x >= 0 && n <= x + 1) {
        // An integer: its own digits rather than zeros after the shortest ones.
        ExactDigits exact;
        RoundedDigits(magnitude, 0, exact);
        PutFixed(out, exact, 0);
    } else {
        PutFixed(out, d, x >= 0 ? n - 1 - x : n - 1 - x);
    }
}

void PutGeneral(TextOut& out, double magnitude, int precision) {
    const int p = precision == 0 ? 1 : precision;
    ExactDigits d;
    RoundedAt(magnitude, static_cast<long long>(DecimalExponent(magnitude)) - (p - 1), d);
    const int x = d.exponent10;
    // printf's "%g" drops the zeros at the end and the point before none.
    int significant = d.count;
    while (significant > 1 && d.digits[significant - 1] == '0') --significant;
    const int shown = significant < p ? significant : p;
    if (x >= -4 && x < p) {
        PutFixed(out, d, shown - 1 - x > 0 ? shown - 1 - x : 0);
    } else {
        PutScientific(out, d, shown);
    }
}

}  // namespace

#if VELTRAL_HAVE_FAST_FLOAT
std::from_chars_result PortableFromChars(const char* first, const char* last,
                                         double& value) noexcept {
    double parsed = 0.0;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc()) return {first, std::errc::invalid_argument};
    const char* const lead = first + (*first == '-' ? 1 : 0);
    if (IsDigit(*lead) || *lead == '.') {  // a number, not "inf" or "nan"
        bool nonZeroDigit = false;
        for (const char* c = lead; c != result.ptr && *c != 'e' && *c != 'E'; ++c) {
            nonZeroDigit = nonZeroDigit || (*c >= '1' && *c <= '9');
        }
        if (std::isinf(parsed) || (parsed == 0.0 && nonZeroDigit)) {
            return {result.ptr, std::errc::result_out_of_range};
        }
    }
    value = parsed;
    return {result.ptr, std::errc()};
}
#endif

std::to_chars_result PortableToChars(char* first, char* last, double value) noexcept {
    TextOut out(first, last);
    if (std::signbit(value)) out.put('-');
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        out.put("nan");
    } else if (std::isinf(value)) {
        out.put("inf");
    } else if (magnitude == 0.0) {
        out.put('0');
    } else {
        PutShortest(out, magnitude);
    }
    return out.result();
}

std::to_chars_result PortableToChars(char* first, char* last, double value,
                                     std::chars_format format, int precision) noexcept {
    if (format != std::chars_format::fixed && format != std::chars_format::scientific &&
        format != std::chars_format::general) {
        return {last, std::errc::invalid_argument};
    }
    if (precision < 0) precision = 6;
    TextOut out(first, last);
    if (std::signbit(value)) out.put('-');
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        out.put("nan");
        return out.result();
    }
    if (std::isinf(value)) {
        out.put("inf");
        return out.result();
    }
    ExactDigits d;
    if (format == std::chars_format::general) {
        if (magnitude == 0.0) {
            out.put('0');
        } else {
            PutGeneral(out, magnitude, precision);
        }
    } else if (format == std::chars_format::fixed) {
        if (magnitude != 0.0) RoundedAt(magnitude, -static_cast<long long>(precision), d);
        PutFixed(out, d, precision);
    } else {
        if (magnitude == 0.0) {
            d.exponent10 = 0;
            d.length = 1;
        } else {
            RoundedAt(magnitude, static_cast<long long>(DecimalExponent(magnitude)) - precision, d);
        }
        PutScientific(out, d, static_cast<long long>(precision) + 1);
    }
    return out.result();
}

}  // namespace veltral
