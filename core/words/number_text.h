// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltral {

// The conversion error: text that is not a number.
// what() is "'TEXT' is not a valid floating point value", TEXT the text as
// ShownToken shows it (at most 64 characters, control bytes and bytes outside
// UTF-8 as \xHH); text() is the text itself.
class ConvertError : public std::runtime_error {
  public:
    explicit ConvertError(std::string text);
    const std::string& text() const noexcept { return text_; }

  private:
    std::string text_;
};

enum class ParseStatus {
    Ok,        // `out` holds the value
    Invalid,   // not a number by the syntax below
    Overflow,  // a number whose magnitude is beyond the range of a double (1e400)
};

// Reads one number, with nothing before or after it, by this syntax:
//   [+|-] mantissa [ (E|e) [+|-] exponent-digits ]
// The mantissa is decimal digits with at most one `separator` among them and
// must hold a digit or the separator: "5.", ".5" and a lone "." (zero) are
// numbers. The exponent's sign and digits may be missing ("1e" is 1). Its
// digits are taken while the exponent read so far is below 500; a digit left
// over makes the text invalid ("1e5000"). No other character is accepted:
// not a comma when the separator is ".", not group separators, hexadecimal,
// "inf"/"nan" or white space.
// The value is correctly rounded to the nearest double (ties to even); one
// that underflows reads as zero of its sign (1e-400 gives 0). Texts of any
// length read exactly, in fixed memory (see DecimalScanner). Never throws.
ParseStatus ParseNumber(std::string_view text, char separator, double& out) noexcept;

// Text to number: spaces (0x20) before and after the number are ignored, the
// rest must satisfy ParseNumber with the process-wide DecimalSeparator().
// Throws ConvertError naming `text` as given when it is invalid or overflows.
double StrToFloat(std::string_view text);

// Number to text in the general format with 15 significant digits:
// "0" for both zeros; otherwise the decimal digits of |v| to 18 significant
// digits (rounded to nearest), then rounded half up to 15 and trailing zeros
// dropped; fixed notation when the rounded magnitude lies in [0.0001, 1e15),
// otherwise d[.ddd]E[-]x ("1E-5", "1.23456789012346E15"); a "-" before
// negative values. The decimal point is DecimalSeparator(). Infinities give
// "INF" and "-INF", a NaN "NAN".
std::string FloatToStr(double v);

// The same with an explicit decimal separator.
std::string FloatToStr(double v, char separator);

// The DEC text of a sample as the table shows it: FloatToStr of the value,
// with one leading space when the value is >= 0 (-0.0 included), so that
// positive and negative values line up.
std::string DecText(double v);

// The longest text of FloatToStr: "-1.23456789012345E-308" or
// "-0.000123456789012345".
inline constexpr std::size_t kFloatTextMaxLength = 22;

// Writes FloatToStr(v, separator) to `out`, which must have room for
// kFloatTextMaxLength characters, and returns the end of what it wrote.
char* PutFloatText(char* out, double v, char separator) noexcept;

// Writes DecText(v) with the given separator (at most kFloatTextMaxLength + 1
// characters) and returns its end.
char* PutDecText(char* out, double v, char separator) noexcept;

// The longest text of PutFixed6: the sign, the 309 digits of the largest
// double, the point and 6 decimals.
inline constexpr std::size_t kFixed6MaxLength = 317;

// Writes `v` as printf's "%9.6f" does in the C locale and returns its end:
// fixed notation with 6 decimals, correctly rounded from the exact binary
// value (exact ties to even), right-aligned with spaces in at least 9
// characters, the point always "."; a "-" for every value with the sign bit
// set, -0.0 and negative values that round to zero included ("-0.000000").
// Infinities and NaNs give "inf", "-inf", "nan" or "-nan", padded the same way.
// `out` must have room for kFixed6MaxLength characters.
char* PutFixed6(char* out, double v) noexcept;

}  // namespace veltral
