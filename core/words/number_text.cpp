// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "words/common_number.h"
#include "words/decimal_scanner.h"
#include "words/decimal_separator.h"
#include "words/float_chars.h"
#include "words/packed_chars.h"
#include "words/powers_of_five.h"
#include "words/shown_token.h"
#include "words/significant_digits.h"
#include "words/wide_uint.h"
#include "words/word_text.h"

namespace veltral {
namespace {

using dec_text::DecimalDigitBytes;
using dec_text::kAsciiZeros;
using dec_text::kFractionMask;
using dec_text::kHiddenBit;
using dec_text::PutLaidOut;
using dec_text::SignificantDigits;

// The common case in one pass, on a whole text.
bool ReadCommonText(std::string_view t, char separator, double& out) {
    if (separator != '.' || t.empty()) return false;
    const char* const last = t.data() + t.size();
    double value = 0.0;
    if (veltral::ReadCommonNumber(t.data(), last, value) != last) return false;
    out = value;
    return true;
}

char* Put(char* out, std::string_view text) noexcept {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutRightAligned(char* out, const char* text, std::size_t length, std::size_t width) {
    if (length < width) {
        std::memset(out, ' ', width - length);
        out += width - length;
    }
    std::memcpy(out, text, length);
    return out + length;
}

// n / 2^shift (0 < shift < 128) rounded to nearest, ties to even, when the
// result fits in 64 bits: adding just under one half, plus one for an odd
// quotient, carries into the quotient exactly when the rest is above one
// half, or is one half and the quotient odd. Without a branch, which the sign
// of a random rest would mispredict every other time.
std::uint64_t ShiftRightToNearestEven(UInt128 n, int shift) noexcept {
    const UInt128 odd = (n >> shift) & 1;
    return static_cast<std::uint64_t>((n + (UInt128{1} << (shift - 1)) - 1 + odd) >> shift);
}

// The 18 significant digits of |v| rounded to nearest (as std::to_chars
// writes them), then rounded half up to 15 and trailing zeros dropped.
void ExactDigits(double magnitude, SignificantDigits& out) {
    // "d.ddddddddddddddddde±x".
    char buffer[40];
    const auto result =
        ToChars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    char digits[18];
    digits[0] = buffer[0];
    for (int i = 1; i < 18; ++i) digits[i] = buffer[i + 1];
    const char* exponentText = buffer + 20;  // after "d." + 17 digits + 'e'
    int exponent10 = 0;
    std::from_chars(exponentText + (*exponentText == '+' ? 1 : 0), result.ptr, exponent10);

    // Round the 18 digits half up to 15, carrying as far as needed.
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
    int length = 15;
    while (length > 1 && digits[length - 1] == '0') --length;
    out.high = LoadChars(digits);
    out.low = LoadChars(digits + 7);
    out.length = length;
    out.exponent10 = exponent10;
}

// The same digits in integer arithmetic, for magnitudes of 2^-34..2^57
// (false for the others). With |v| = m * 2^e exactly and
// k = 17 - floor(log10 |v|) in 1..27, X = |v| * 10^k = m * 5^k * 2^(e + k)
// lies in [10^17, 10^18) and m * 5^k < 2^53 * 2^63 fits in 128 bits, so X's
// integer part and the exact bits below it are at hand: rounding X to the
// nearest integer (ties to even, as std::to_chars) gives the 18 digits,
// dividing that by 1000 with half up the 15.
bool ShortcutDigits(double magnitude, SignificantDigits& out) noexcept {
    const auto bits = BitCast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    const int binaryExponent = biased - 1023;  // 2^p <= |v| < 2^(p+1)
    if (binaryExponent < -34 || binaryExponent > 56) return false;
    const std::uint64_t m = (bits & kFractionMask) | kHiddenBit;
    const int e = biased - 1075;
    // floor(p * log10(2)): floor(log10 |v|) or one less.
    int k = 17 - ((binaryExponent * 78913) >> 18);
    constexpr std::uint64_t k17 = 100000000000000000u;  // 10^17
    UInt128 scaled = 0;
    std::uint64_t whole = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (k < 1 || k > 27) return false;
        scaled = static_cast<UInt128>(m) * kPowersOfFive.value[k];
        whole = static_cast<std::uint64_t>(e + k >= 0 ? scaled << (e + k) : scaled >> -(e + k));
        if (whole < 10 * k17) break;
        --k;  // X >= 10^18: one digit fewer before the point
    }
    if (whole < k17 || whole >= 10 * k17) return false;
    int exponent10 = 17 - k;
    // X < 10^18 < 2^64 when the shift is a left one, and then it is an integer.
    const std::uint64_t rounded = e + k >= 0 ? whole : ShiftRightToNearestEven(scaled, -(e + k));
    std::uint64_t digits15 = rounded / 1000 + (rounded % 1000 >= 500 ? 1 : 0);
    if (digits15 == 1000000000000000u) {  // 999...9 carried into a new digit
        digits15 = 100000000000000u;
        ++exponent10;
    }
    // The first digit is not zero, so neither is `high`, whose byte 7 is.
    const std::uint64_t high =
        DecimalDigitBytes(static_cast<std::uint32_t>(digits15 / 100000000)) >> 8;
    const std::uint64_t low = DecimalDigitBytes(static_cast<std::uint32_t>(digits15 % 100000000));
    const int trailingZeros = low != 0 ? std::countl_zero(low) / 8 : 7 + std::countl_zero(high) / 8;
    out.high = high + kAsciiZeros;
    out.low = low + kAsciiZeros;
    out.length = 15 - trailingZeros;
    out.exponent10 = exponent10;
    return true;
}

// The text of a finite magnitude above zero.
char* PutMagnitudeText(char* out, double magnitude, char separator) noexcept {
    SignificantDigits digits;
    if (!ShortcutDigits(magnitude, digits)) ExactDigits(magnitude, digits);
    return PutLaidOut(out, digits, separator);
}

std::string NotANumberMessage(std::string_view text) {
    std::string message(1, '\'');
    message += ShownToken(text);
    message += "' is not a valid floating point value";
    return message;
}

}  // namespace

ConvertError::ConvertError(std::string text)
    : std::runtime_error(NotANumberMessage(text)), text_(std::move(text)) {}

ParseStatus ParseNumber(std::string_view text, char separator, double& out) noexcept {
    if (ReadCommonText(text, separator, out)) return ParseStatus::Ok;
    DecimalScanner scanner(separator);
    if (!scanner.feed(text)) return ParseStatus::Invalid;
    return scanner.finish(out);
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
    char text[kFloatTextMaxLength];
    return std::string(text, PutFloatText(text, v, separator));
}

std::string DecText(double v) {
    char text[kFloatTextMaxLength + 1];
    return std::string(text, PutDecText(text, v, DecimalSeparator()));
}

char* PutFloatText(char* out, double v, char separator) noexcept {
    if (std::isnan(v)) return Put(out, "NAN");
    if (std::isinf(v)) return Put(out, v < 0 ? "-INF" : "INF");
    if (v == 0.0) return Put(out, "0");
    // The sign without a branch: random signs would mispredict half the time.
    *out = '-';
    out += v < 0 ? 1 : 0;
    return PutMagnitudeText(out, std::fabs(v), separator);
}

char* PutDecText(char* out, double v, char separator) noexcept {
    if (v == 0.0 || !std::isfinite(v)) {
        if (v >= 0.0) *out++ = ' ';
        return PutFloatText(out, v, separator);
    }
    *out++ = v < 0 ? '-' : ' ';
    return PutMagnitudeText(out, std::fabs(v), separator);
}

char* PutFixed6(char* out, double v) noexcept {
    const auto bits = BitCast<std::uint64_t>(v);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased >= 1023 + 40) {  // |v| >= 2^40, infinities and NaNs
        char text[kFixed6MaxLength];
        const auto result = ToChars(text, text + sizeof text, v, std::chars_format::fixed, 6);
        return PutRightAligned(out, text, static_cast<std::size_t>(result.ptr - text), 9);
    }
    // |v| = m * 2^e exactly, so |v| * 10^6 = m * 15625 * 2^(e + 6): an integer
    // below 2^67 shifted right by at least 7 bits, rounded to nearest with the
    // discarded bits themselves, ties to even. The result is below 2^60.
    std::uint64_t m = bits & kFractionMask;
    int e = -1074;
    if (biased != 0) {
        m |= kHiddenBit;
        e = biased - 1075;
    }
    const UInt128 scaled = static_cast<UInt128>(m) * 15625u;
    const int shift = -(e + 6);
    // Beyond 67 bits of shift the product is below 1/2 and rounds to 0.
    const std::uint64_t units = shift < 128 ? ShiftRightToNearestEven(scaled, shift) : 0;

    // Spaces first, then the text over them from where it leaves 9 or more.
    const std::uint64_t whole = units / 1000000;
    int wholeDigits = 1;
    for (std::uint64_t rest = whole; rest >= 10; rest /= 10) ++wholeDigits;
    const int length = static_cast<int>(bits >> 63) + wholeDigits + 7;
    // Padding and sign without branches (random signs would mispredict).
    StoreChars(out, 0x2020202020202020u);
    out += length < 9 ? 9 - length : 0;
    *out = '-';
    out += bits >> 63;
    out = PutDecimal(out, whole);
    // "." and the six decimals: the low six of eight digits.
    const std::uint64_t decimals =
        DecimalDigitBytes(static_cast<std::uint32_t>(units % 1000000)) >> 16;
    StoreChars(out, '.' | ((decimals + kAsciiZeros) << 8));
    return out + 7;
}

}  // namespace veltral
