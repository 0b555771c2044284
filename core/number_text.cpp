#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "decimal_separator.h"

namespace veltral {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the parts of a syntactically valid number lie within its text.
struct NumberParts {
    bool negative = false;
    std::size_t mantissaBegin = 0;  // after the sign
    std::size_t intDigits = 0;
    std::size_t pointAt = std::string_view::npos;  // position of the separator
    std::size_t fracDigits = 0;
    std::size_t mantissaEnd = 0;
    std::size_t exponentEnd = 0;  // == mantissaEnd when the exponent has no digits
    bool exponentNegative = false;
    int exponent = 0;
};

bool Scan(std::string_view t, char separator, NumberParts& parts) {
    const std::size_t n = t.size();
    std::size_t p = 0;
    if (p < n && (t[p] == '+' || t[p] == '-')) {
        parts.negative = t[p] == '-';
        ++p;
    }
    parts.mantissaBegin = p;
    while (p < n && IsDigit(t[p])) ++p;
    parts.intDigits = p - parts.mantissaBegin;
    if (p < n && t[p] == separator) {
        parts.pointAt = p++;
        const std::size_t fracBegin = p;
        while (p < n && IsDigit(t[p])) ++p;
        parts.fracDigits = p - fracBegin;
    }
    if (parts.intDigits == 0 && parts.pointAt == std::string_view::npos) return false;
    parts.mantissaEnd = p;
    parts.exponentEnd = p;
    if (p < n && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        if (p < n && (t[p] == '+' || t[p] == '-')) {
            parts.exponentNegative = t[p] == '-';
            ++p;
        }
        const std::size_t digitsBegin = p;
        // Digits are taken while the exponent so far is below 500.
        while (p < n && IsDigit(t[p]) && parts.exponent < 500) {
            parts.exponent = parts.exponent * 10 + (t[p] - '0');
            ++p;
        }
        if (p > digitsBegin) parts.exponentEnd = p;
    }
    return p == n;
}

// The decimal exponent of the leading non-zero digit; only called when the
// mantissa has one.
long LeadingExponent(std::string_view t, const NumberParts& parts) {
    long position = static_cast<long>(parts.intDigits) - 1;
    for (std::size_t i = parts.mantissaBegin; i < parts.mantissaEnd; ++i) {
        if (i == parts.pointAt) continue;
        if (t[i] != '0') break;
        --position;
    }
    return position + (parts.exponentNegative ? -parts.exponent : parts.exponent);
}

ParseStatus Convert(std::string_view t, const NumberParts& parts, char separator, double& out) {
    const double zero = parts.negative ? -0.0 : 0.0;
    if (parts.intDigits + parts.fracDigits == 0) {  // a lone point reads as zero
        out = zero;
        return ParseStatus::Ok;
    }
    // std::from_chars takes no "+" sign, no empty exponent and only "." as
    // the point, so hand it the part of the text it reads the same way.
    const std::size_t begin = parts.negative ? parts.mantissaBegin - 1 : parts.mantissaBegin;
    const std::string_view number = t.substr(begin, parts.exponentEnd - begin);
    double value = 0.0;
    std::from_chars_result result;
    if (separator == '.' || parts.pointAt == std::string_view::npos) {
        result = std::from_chars(number.data(), number.data() + number.size(), value);
    } else {
        std::string copy(number);
        copy[parts.pointAt - begin] = '.';
        result = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range either way: tell overflow from underflow by the
        // decimal exponent of the leading digit.
        if (LeadingExponent(t, parts) >= 0) return ParseStatus::Overflow;
        out = zero;
        return ParseStatus::Ok;
    }
    if (result.ec != std::errc()) return ParseStatus::Invalid;
    out = value;
    return ParseStatus::Ok;
}

// The common case in one pass: a short text that std::from_chars reads whole
// to a value neither zero nor out of range. Starting with a digit or the
// point, it then holds only characters of the syntax above, and its exponent
// is far inside the digit rule's limit (which amounts to "below 5000"): a
// non-zero double lies within 10^-324..10^309, and at most 64 mantissa
// digits can shift that range. Returns false for everything else, which the
// full scan decides.
bool ReadCommonNumber(std::string_view t, char separator, double& out) {
    constexpr std::size_t kShortText = 64;
    if (separator != '.' || t.size() < 1 || t.size() > kShortText) return false;
    const bool plus = t[0] == '+';
    const std::size_t begin = static_cast<std::size_t>(plus | (t[0] == '-'));
    if (begin == t.size()) return false;
    // from_chars also reads "inf" and "nan", and after our "+", a sign of its own.
    const char lead = t[begin];
    if (!(IsDigit(lead) || lead == '.')) return false;
    const char* const last = t.data() + t.size();
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(t.data() + plus, last, value);
    if (result.ec != std::errc() || result.ptr != last || value == 0.0) return false;
    out = value;
    return true;
}

}  // namespace

ConvertError::ConvertError(std::string text)
    : std::runtime_error("'" + text + "' is not a valid floating point value"),
      text_(std::move(text)) {}

ParseStatus ParseNumber(std::string_view text, char separator, double& out) noexcept {
    if (ReadCommonNumber(text, separator, out)) return ParseStatus::Ok;
    NumberParts parts;
    if (!Scan(text, separator, parts)) return ParseStatus::Invalid;
    try {
        return Convert(text, parts, separator, out);
    } catch (...) {  // only the rare copy above can throw (out of memory)
        return ParseStatus::Invalid;
    }
}

double StrToFloat(std::string_view text) {
    std::string_view inner = text;
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    double value = 0.0;
    if (ParseNumber(inner, DecimalSeparator(), value) != ParseStatus::Ok) {
        throw ConvertError(std::string(text));
    }
    return value;
}

std::string FloatToStr(double v) { return FloatToStr(v, DecimalSeparator()); }

std::string FloatToStr(double v, char separator) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    if (v == 0.0) return "0";

    // 18 significant digits, correctly rounded: "d.ddddddddddddddddde±x".
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                      std::chars_format::scientific, 17);
    char digits[18];
    digits[0] = buffer[0];
    for (int i = 1; i < 18; ++i) digits[i] = buffer[i + 1];
    const char* exponentText = buffer + 20;  // after "d." + 17 digits + 'e'
    int exponent10 = 0;
    std::from_chars(exponentText + (*exponentText == '+' ? 1 : 0), result.ptr, exponent10);

    // Round the 18 digits half up to 15, carrying as far as needed.
    int length = 15;
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {  // 999...9 became 1000...0
            digits[0] = '1';
            ++exponent10;
        }
    }
    while (length > 1 && digits[length - 1] == '0') --length;

    const int e = exponent10 + 1;  // 10^(e-1) <= rounded |v| < 10^e
    std::string text;
    text.reserve(32);
    if (v < 0) text += '-';
    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            for (int i = 0; i < e; ++i) text += i < length ? digits[i] : '0';
            if (length > e) {
                text += separator;
                text.append(digits + e, static_cast<std::size_t>(length - e));
            }
        } else {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-e), '0');
            text.append(digits, static_cast<std::size_t>(length));
        }
    } else {
        text += digits[0];
        if (length > 1) {
            text += separator;
            text.append(digits + 1, static_cast<std::size_t>(length - 1));
        }
        text += 'E';
        const int shown = e - 1;
        if (shown < 0) text += '-';
        text += std::to_string(shown < 0 ? -shown : shown);
    }
    return text;
}

std::string DecText(double v) {
    std::string text = FloatToStr(v);
    if (v >= 0.0) text.insert(text.begin(), ' ');
    return text;
}

}  // namespace veltral
