#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltral {

// The conversion error: text that is not a number.
// what() is "'TEXT' is not a valid floating point value".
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
// that underflows reads as zero of its sign (1e-400 gives 0). Never throws.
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

}  // namespace veltral
