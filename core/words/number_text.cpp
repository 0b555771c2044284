#include "words/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "words/decimal_scanner.h"
#include "words/decimal_separator.h"
#include "words/packed_chars.h"
#include "words/powers_of_five.h"
#include "words/shown_token.h"
#include "words/wide_uint.h"
#include "words/word_text.h"

namespace veltral {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The common case in one pass, on a whole text.
bool ReadCommonText(std::string_view t, char separator, double& out) {
    if (separator != '.' || t.empty()) return false;
    const char* const last = t.data() + t.size();
    double value = 0.0;
    if (veltral::ReadCommonNumber(t.data(), last, value) != last) return false;
    out = value;
    return true;
}

constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;

// `word` with `c` put in at character `at` (1..7), the characters from
// there on one place later and the last one dropped.
std::uint64_t InsertChar(std::uint64_t word, int at, char c) noexcept {
    const std::uint64_t before = (std::uint64_t{1} << (8 * at)) - 1;
    return (word & before) | (std::uint64_t{static_cast<unsigned char>(c)} << (8 * at)) |
           ((word & ~before) << 8);
}

// The eight decimal digits of n < 10^8 as values 0..9, the most significant
// in the low byte: split into halves of four, quarters of two, single digits,
// every lane at once, each quotient by a multiplication that is exact for
// the lane's range (n / 10^4 for n < 4.9e8, x / 100 for x < 43690, x / 10
// for x < 170).
std::uint64_t DecimalDigitBytes(std::uint32_t n) noexcept {
    const std::uint64_t high4 = (std::uint64_t{n} * 109951163u) >> 40;
    const std::uint64_t fours = high4 | ((n - high4 * 10000) << 32);
    const std::uint64_t high2 = ((fours * 10486) >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t twos = high2 | ((fours - high2 * 100) << 16);
    const std::uint64_t high1 = ((twos * 103) >> 10) & 0x000F000F000F000Fu;
    return high1 | ((twos - high1 * 10) << 8);
}

// The rounded significant digits of a non-zero magnitude, all 15 of them
// (trailing zeros are characters too): the first 7 in bytes 0..6 of `high`,
// the other 8 in `low`, in the order of LoadChars; `length` the number
// before the trailing zeros; worth 0.d1d2... * 10^(exponent10 + 1).
struct SignificantDigits {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    int length = 0;
    int exponent10 = 0;
};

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
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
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
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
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

// The digits in fixed notation when the rounded magnitude lies in
// [0.0001, 1e15), otherwise as d[.ddd]E[-]x. Writes up to 17 characters
// beyond `out` whatever the length, and returns the end of the text.
char* PutLaidOut(char* out, const SignificantDigits& d, char separator) noexcept {
    const int e = d.exponent10 + 1;  // 10^(e-1) <= rounded |v| < 10^e
    const int length = d.length;
    if (e >= -3 && e <= 0) {  // "0.", -e zeros, the digits
        StoreChars(out, InsertChar(kAsciiZeros, 1, separator));
        char* digits = out + 2 - e;
        StoreChars(digits, d.high);
        StoreChars(digits + 7, d.low);
        return digits + length;
    }
    if (e >= 1 && e <= 15 && length <= e) {  // an integer, zeros included
        StoreChars(out, d.high);
        StoreChars(out + 7, d.low);
        return out + e;
    }
    // The separator after the first `at` digits.
    const int at = e >= 1 && e <= 15 ? e : 1;
    if (at <= 7) {
        StoreChars(out, InsertChar(d.high, at, separator));
        StoreChars(out + 8, d.low);
    } else {
        StoreChars(out, d.high);
        StoreChars(out + 7, InsertChar(d.low, at - 7, separator));
        out[15] = static_cast<char>(d.low >> 56);
    }
    char* end = out + (length > at ? length + 1 : at);
    if (at == e) return end;
    *end++ = 'E';
    const int shown = e - 1;
    if (shown < 0) *end++ = '-';
    return PutDecimal(end, static_cast<std::uint64_t>(shown < 0 ? -shown : shown));
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;

// Each byte of `chars` kept where `keep` has it set, '0' elsewhere.
std::uint64_t KeepDigits(std::uint64_t chars, std::uint64_t keep) noexcept {
    return (chars & keep) | (kAsciiZeros & ~keep);
}

// The most significant digits of a token that TokenDigits reads.
constexpr int kMaxTokenDigits = 24;

// kMaxTokenDigits bytes set, then clear ones: read from kMaxTokenDigits - n
// on, they keep the first n digits of a token and no byte after them. A
// window into one table and no branch: the token lengths of a file vary
// from one to the next, and a branch on them would mispredict.
constexpr auto kDigitsKeptTable = [] {
    std::array<char, 2 * kMaxTokenDigits + 8> bytes{};
    for (int i = 0; i < kMaxTokenDigits; ++i) bytes[static_cast<std::size_t>(i)] = '\xFF';
    return bytes;
}();
constexpr const char* kDigitsKept = kDigitsKeptTable.data();

// True when every byte of `chars` is a decimal digit.
bool AllDigits(std::uint64_t chars) noexcept {
    return (((chars + kOnes * 0x46) | (chars - kAsciiZeros)) & (kOnes << 7)) == 0;
}

// The value of the first eight digit characters of `chars` (the first in
// the low byte): the pairs of digits in every other byte, then two
// multiplications that each put two of the pairs in place at once.
std::uint64_t EightDigitsValue(std::uint64_t chars) noexcept {
    chars -= kAsciiZeros;
    chars = chars * 10 + (chars >> 8);  // byte 2i: digits 2i and 2i + 1
    constexpr std::uint64_t kPairs = 0x000000FF000000FFu;
    return ((chars & kPairs) * (100 + (std::uint64_t{1000000} << 32)) +
            ((chars >> 16) & kPairs) * (1 + (std::uint64_t{10000} << 32))) >>
           32;
}

// The rounded digits of the token's magnitude (see PutDecTextOfToken).
bool TokenDigits(double v, std::string_view token, SignificantDigits& out) noexcept {
    const char* p = token.data();
    const char* const end = p + token.size();
    if (p == end) return false;
    p += *p == '-' || *p == '+' ? 1 : 0;
    if (p != end && *p == '0') ++p;
    if (p == end || *p != '.') return false;
    ++p;
    // The zeros after the point (the bytes past the token are no zeros of it).
    const auto zeros = static_cast<int>(std::countr_zero(LoadChars(p) ^ kAsciiZeros) / 8);
    if (zeros == 8) return false;
    const char* const significant = p + zeros;
    const std::ptrdiff_t length = end - significant;
    if (length < 1 || length > kMaxTokenDigits) return false;
    const int n = static_cast<int>(length);
    // Digits 1..8, 9..16 and 17..24, '0' past the token's end.
    const char* const keep = kDigitsKept + kMaxTokenDigits - n;
    const std::uint64_t first = KeepDigits(LoadChars(significant), LoadChars(keep));
    const std::uint64_t second = KeepDigits(LoadChars(significant + 8), LoadChars(keep + 8));
    const std::uint64_t third = KeepDigits(LoadChars(significant + 16), LoadChars(keep + 16));
    // An exponent, a second point or anything else: the whole parse decides.
    if (!AllDigits(first) || !AllDigits(second) || !AllDigits(third)) return false;

    // D, the token's first 15 digits, are v's, or v rounds to them: v lies
    // within half a unit of its last place from the token, at most 0.11 of
    // the 15th digit (and 0.012 of the decade below's at the foot of a
    // decade, where v rounds up to the token's digits). So v shows D + 1
    // exactly when its 18 digits reach D and 500 after it, that is when
    // 2X >= 2000 D + 999 for X = |v| * 10^(18 + z) (a tie at 18 digits goes
    // to the even 500). With |v| = m * 2^e, Y = floor(2X) is the integer
    // part of m * 5^(18 + z) / 2^s, s = -(e + 19 + z), below 2^62; and as
    // 2X lies within 1300 of 2000 D + 999, the low 12 bits of the
    // difference tell its sign. 2000 * 10^8 is a multiple of 2^12, so of D
    // only the last 8 digits count there.
    const std::uint64_t lastEight = (first >> 56) | (second << 8);  // digits 8..15
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    // For 10^-8 <= |v| <= 1, s is 33 to 54; outside 0..63 v is not the
    // token's value.
    const int shift = 1075 - 19 - zeros - biased;
    if (shift < 0 || shift > 63) return false;
    const UInt128 scaled =
        static_cast<UInt128>((bits & kFractionMask) | kHiddenBit) * kPowersOfFive.value[18 + zeros];
    const auto twiceX = static_cast<std::uint64_t>(scaled >> shift);
    const std::uint64_t lastValue = EightDigitsValue(lastEight);
    const std::uint64_t difference = (twiceX - 2000 * lastValue - 999) & 0xFFF;
    const std::uint64_t up = difference < 0x800 ? 1 : 0;

    // Digits 8..15 plus `up`, by one addition on all eight at once: the
    // last digit in the low byte (byte order swapped), each digit biased by
    // 0xC6 so that a 9 is 0xFF and the carry runs through the nines by
    // itself; a byte that carried out, the only zero byte, becomes the 0xF6
    // of a zero. No branch on `up`, as often one as zero.
    const int exponent10 = -1 - zeros;
    const std::uint64_t biasedLow = ByteSwap64(lastEight) + kOnes * 0xC6;
    const std::uint64_t sum = biasedLow + up;
    const std::uint64_t carried = (sum - kOnes) & ~sum & (kOnes << 7);
    out.low = ByteSwap64((sum | (carried >> 7) * 0xF6) - kOnes * 0xC6);
    out.high = first & 0x00FFFFFFFFFFFFFFu;
    if (sum == 0) {  // eight nines rounded up: a carry into digits 1..7
        const std::uint64_t leading = EightDigitsValue((first << 8) | '0') + 1;
        if (leading == 10000000) {  // 15 nines: 1 and zeros, one place higher
            out.high = kAsciiZeros + 1;
            out.low = kAsciiZeros;
            out.length = 1;
            out.exponent10 = exponent10 + 1;
            return true;
        }
        out.high =
            (DecimalDigitBytes(static_cast<std::uint32_t>(leading)) >> 8) + (kAsciiZeros >> 8);
    }
    const std::uint64_t lowValues = out.low - kAsciiZeros;
    const std::uint64_t highValues = (out.high - kAsciiZeros) & (kOnes >> 8) * 0xFF;
    const int trailingZeros =
        lowValues != 0 ? std::countl_zero(lowValues) / 8 : 7 + std::countl_zero(highValues) / 8;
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

char* PutDecTextOfToken(char* out, double v, std::string_view token, char separator) noexcept {
    SignificantDigits digits;
    if (!TokenDigits(v, token, digits)) return PutDecText(out, v, separator);
    *out++ = v < 0 ? '-' : ' ';
    return PutLaidOut(out, digits, separator);
}

char* PutFixed6(char* out, double v) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased >= 1023 + 40) {  // |v| >= 2^40, infinities and NaNs
        char text[kFixed6MaxLength];
        const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6);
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
