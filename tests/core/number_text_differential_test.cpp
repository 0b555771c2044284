// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The integer shortcuts of the DEC text and the "%9.6f" field against the
// straightforward implementations, byte for byte, over millions of doubles
// chosen where a shortcut could go wrong: every exponent, values next to the
// rounding ties of both texts, exact ties, integers and powers of ten.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "separator_guard.h"
#include "words/float_chars.h"
#include "words/number_text.h"
#include "words/token_dec_text.h"

namespace veltral {
namespace {

#ifdef VELTRAL_SHORT_DIFFERENTIAL
constexpr int kScale = 1;  // sanitizer builds: a tenth of the values
#else
constexpr int kScale = 10;
#endif

// The DEC text by its definition: 18 digits from ToChars, rounded
// half up to 15 as decimal text.
std::string ReferenceFloatToStr(double v, char separator) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    if (v == 0.0) return "0";
    char buffer[40];
    const auto result =
        ToChars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific, 17);
    char digits[18];
    digits[0] = buffer[0];
    for (int i = 1; i < 18; ++i) digits[i] = buffer[i + 1];
    const char* exponentText = buffer + 20;
    int exponent10 = 0;
    std::from_chars(exponentText + (*exponentText == '+' ? 1 : 0), result.ptr, exponent10);
    int length = 15;
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent10;
        }
    }
    while (length > 1 && digits[length - 1] == '0') --length;
    const int e = exponent10 + 1;
    std::string text;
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

std::string ReferenceFixed6(double v) {
    char text[400];
    const auto result = ToChars(text, text + sizeof text, v, std::chars_format::fixed, 6);
    const auto length = static_cast<std::size_t>(result.ptr - text);
    std::string field(length < 9 ? 9 - length : 0, ' ');
    field.append(text, length);
    return field;
}

// The DEC text: a space before values >= 0.
std::string ReferenceDecText(double v, char separator) {
    std::string text(v >= 0.0 ? 1 : 0, ' ');
    text += ReferenceFloatToStr(v, separator);
    return text;
}

std::string FastFloatText(double v, char separator) {
    char text[kFloatTextMaxLength];
    return std::string(text, PutFloatText(text, v, separator));
}

std::string FastDecText(double v, char separator) {
    char text[kFloatTextMaxLength + 1];
    return std::string(text, PutDecText(text, v, separator));
}

std::string FastFixed6(double v) {
    char text[kFixed6MaxLength];
    return std::string(text, PutFixed6(text, v));
}

double FromText(const std::string& text) {
    double v = 0.0;
    FromChars(text.data(), text.data() + text.size(), v);
    return v;
}

// Adds v, its neighbours and their negations.
void AddAround(std::vector<double>& values, double v) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {v, std::nextafter(v, inf), std::nextafter(v, -inf)}) {
        values.push_back(x);
        values.push_back(-x);
    }
}

// A named group of generated cases: `count` calls of `make` per unit of
// kScale, or with a count of 1 a fixed set (as each test has it).
template <typename Make>
struct Family {
    const char* name;
    int count;
    Make make;
};

using Generator = std::function<void(std::mt19937_64&, std::vector<double>&)>;

// Where the integer shortcuts could fail: at the edges of their ranges and
// next to the ties of the 18-, 15- and 6-decimal roundings.
const Family<Generator> kFamilies[] = {
    {"random bit patterns", 40000,
     [](std::mt19937_64& random, std::vector<double>& values) {
         const double v = BitCast<double>(random());
         if (std::isfinite(v)) values.push_back(v);
     }},
    {"decimals halfway at the 15th digit and neighbours", 10000,
     [](std::mt19937_64& random, std::vector<double>& values) {
         std::uniform_int_distribution<std::uint64_t> mantissa(100000000000000u, 999999999999999u);
         std::uniform_int_distribution<int> exponent(-40, 40);
         AddAround(values, FromText(std::to_string(mantissa(random)) + "5e" +
                                    std::to_string(exponent(random) - 15)));
     }},
    {"decimals halfway at the 6th decimal and neighbours", 8000,
     [](std::mt19937_64& random, std::vector<double>& values) {
         std::uniform_int_distribution<std::uint64_t> units(0, 99999999999999u);
         std::uniform_int_distribution<int> digits(0, 14);
         const std::uint64_t n =
             units(random) % static_cast<std::uint64_t>(std::pow(10, digits(random)));
         AddAround(values, FromText(std::to_string(n / 1000000) + "." +
                                    std::to_string(1000000 + n % 1000000).substr(1) + "5"));
     }},
    {"dyadic values: exact ties of the 18 digits and of the 6 decimals", 15000,
     [](std::mt19937_64& random, std::vector<double>& values) {
         std::uniform_int_distribution<int> bits(1, 53);
         std::uniform_int_distribution<int> scale(1, 64);
         const std::uint64_t odd = (random() >> (64 - bits(random))) | 1;
         AddAround(values, std::ldexp(static_cast<double>(odd), -scale(random)));
     }},
    {"samples as a measurement file carries them", 60000,
     [](std::mt19937_64& random, std::vector<double>& values) {
         std::uniform_real_distribution<double> inRange(-1.0, 1.0);
         std::uniform_int_distribution<int> digits(1, 17);
         std::uniform_int_distribution<int> kind(0, 3);
         double v = inRange(random);
         if (kind(random) == 0) v *= 4.0;
         if (kind(random) == 1) v *= 1e-6;
         char text[40];
         const auto end =
             ToChars(text, text + sizeof text, v, std::chars_format::general, digits(random)).ptr;
         values.push_back(FromText(std::string(text, end)));
         values.push_back(v);
     }},
    {"integers", 8000,
     [](std::mt19937_64& random, std::vector<double>& values) {
         std::uniform_int_distribution<int> bits(1, 64);
         AddAround(values, static_cast<double>(random() >> (64 - bits(random))));
     }},
    {"powers of ten, their multiples of 9s and neighbours", 1,
     [](std::mt19937_64&, std::vector<double>& values) {
         for (int e = -330; e <= 310; ++e) {
             std::string exponent(1, 'e');
             exponent += std::to_string(e);
             for (const char* mantissa :
                  {"1", "9.99999999999999", "9.999999999999995", "9.9999999999999995",
                   "9.99999999999999999", "1.00000000000000005", "5", "2.5"}) {
                 AddAround(values, FromText(std::string(mantissa) + exponent));
             }
         }
     }},
    {"the ends of the ranges", 1,
     [](std::mt19937_64&, std::vector<double>& values) {
         using Limits = std::numeric_limits<double>;
         for (double v :
              {0.0, Limits::min(), Limits::denorm_min(), Limits::max(), Limits::infinity(),
               std::ldexp(1.0, 40), std::ldexp(1.0, 57), std::ldexp(1.0, -34), std::ldexp(1.0, -35),
               std::ldexp(1.0, -1074 + 60)}) {
             AddAround(values, v);
         }
         values.push_back(std::numeric_limits<double>::quiet_NaN());
         values.push_back(-std::numeric_limits<double>::quiet_NaN());
     }},
};

TEST(NumberTextShortcuts, MatchTheDefinitionsByteForByte) {
    std::mt19937_64 random(20240611);
    for (const Family<Generator>& family : kFamilies) {
        SCOPED_TRACE(family.name);
        std::vector<double> values;
        const int count = family.count == 1 ? 1 : family.count * kScale;
        for (int i = 0; i < count; ++i) family.make(random, values);
        int failures = 0;
        for (double v : values) {
            const char separator = (BitCast<std::uint64_t>(v) & 0x100) ? ',' : '.';
            const std::string dec = ReferenceFloatToStr(v, separator);
            const std::string fixed = ReferenceFixed6(v);
            const bool same = FastFloatText(v, separator) == dec &&
                              FastDecText(v, separator) == ReferenceDecText(v, separator) &&
                              FastFixed6(v) == fixed;
            if (!same && ++failures <= 5) {
                ADD_FAILURE() << std::hexfloat << v << ": " << dec << " / " << fixed << " gave "
                              << FastFloatText(v, separator) << " / " << FastFixed6(v);
            }
        }
        EXPECT_EQ(failures, 0);
    }
}

// The DEC text from a token's digits, with the bytes after the token (which
// it may read and must not use) as a chunk of a file has them.
std::string TokenDecText(const std::string& token, double v, std::mt19937_64& random) {
    static const char kAfter[] = "0123456789 \n\t.e-";
    std::string buffer = token;
    for (std::size_t i = 0; i < kTokenLookahead; ++i)
        buffer += kAfter[random() % (sizeof kAfter - 1)];
    char text[kFloatTextMaxLength + 1];
    const std::string_view view(buffer.data(), token.size());
    return std::string(text, PutDecTextOfToken(text, v, view, '.'));
}

using TokenGenerator = std::function<std::string(std::mt19937_64&)>;

// `count` random digits, the first not zero when `leading`.
std::string RandomDigits(std::mt19937_64& random, int count, bool leading = true) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
        const auto d =
            static_cast<char>(leading && i == 0 ? '1' + random() % 9 : '0' + random() % 10);
        digits += d;
    }
    return digits;
}

// "[-|+]0." (or "." without the zero), `zeros` zeros, then `digits`.
std::string Fraction(std::mt19937_64& random, int zeros, const std::string& digits) {
    static const char* const kLeads[] = {"0.", "-0.", "+0.", ".", "-."};
    return kLeads[random() % 5] + std::string(static_cast<std::size_t>(zeros), '0') + digits;
}

// Where reading the digits off the token could go wrong: next to the
// rounding point of the 15th digit (whose side v may not share with the
// token), runs of nines that carry, the decades' feet, trailing zeros, and
// forms the token path must leave to the value.
const Family<TokenGenerator> kTokenFamilies[] = {
    {"shortest texts of random samples", 20000,
     [](std::mt19937_64& random) {
         std::uniform_real_distribution<double> inRange(-1.0, 1.0);
         double v = inRange(random);
         if (random() % 4 == 0) v *= std::pow(10.0, -static_cast<int>(random() % 9));
         char text[40];
         return std::string(text, ToChars(text, text + sizeof text, v).ptr);
     }},
    {"1 to 26 digits after 0 to 9 zeros", 20000,
     [](std::mt19937_64& random) {
         return Fraction(random, static_cast<int>(random() % 10),
                         RandomDigits(random, 1 + static_cast<int>(random() % 26)));
     }},
    {"digits 16 to 18 near the rounding point", 20000,
     [](std::mt19937_64& random) {
         static const char* const kTails[] = {"5",  "49",  "50",  "499", "500", "501", "498",
                                              "45", "55",  "44",  "56",  "4",   "6",   "39",
                                              "61", "389", "612", "05",  "95",  "0",   "999"};
         return Fraction(random, static_cast<int>(random() % 8),
                         RandomDigits(random, 15) + kTails[random() % 21]);
     }},
    {"digits 16 to 24 next to the rounding point", 10000,
     [](std::mt19937_64& random) {
         static const char* const kTails[] = {"4999999",   "5000001",  "49999999", "500000001",
                                              "499999999", "50000000", "4999",     "50001"};
         return Fraction(random, static_cast<int>(random() % 8),
                         RandomDigits(random, 15) + kTails[random() % 8]);
     }},
    {"nines that carry", 5000,
     [](std::mt19937_64& random) {
         static const char* const kTails[] = {"",    "4",          "5",       "49", "50",
                                              "499", "500",        "9",       "99", "999999",
                                              "5",   "4999999999", "50000000"};
         const int nines = 1 + static_cast<int>(random() % 15);
         std::string digits = RandomDigits(random, 15 - nines);
         digits += std::string(static_cast<std::size_t>(nines), '9');
         return Fraction(random, static_cast<int>(random() % 8), digits + kTails[random() % 13]);
     }},
    {"the feet of the decades", 5000,
     [](std::mt19937_64& random) {
         std::string digits(1 + random() % 17, '0');
         digits[0] = '1';
         if (random() % 2 == 0) digits += static_cast<char>('1' + random() % 9);
         return Fraction(random, static_cast<int>(random() % 8), digits);
     }},
    {"doubles next to 15-digit halves, as 17 digits", 10000,
     [](std::mt19937_64& random) {
         const double half = FromText("0." + RandomDigits(random, 15) + "5");
         const double inf = std::numeric_limits<double>::infinity();
         const double v =
             random() % 2 == 0 ? std::nextafter(half, inf) : std::nextafter(half, -inf);
         char text[40];
         return std::string(
             text,
             ToChars(text, text + sizeof text, v, std::chars_format::fixed, 17 + random() % 2).ptr);
     }},
    {"forms the value decides", 1, [](std::mt19937_64&) { return std::string(); }},
};

const char* const kValueForms[] = {
    "1.5",
    "0.5e-3",
    "5e-1",
    "00.5",
    "0.",
    "-0.0",
    "0.000",
    "1",
    "+1.25",
    "0.5E2",
    "0.1",
    "-0.1",
    "0.00000001",
    "0.000000001",
    "0.0000000012",
    "9.5",
    "0.5.5",
    "-.0",
    "0.9999999999999995",
    "0.99999999999999949",
    "0.999999999999999500",
    "0.0000999999999999995",
    "0.00009999999999999949",
    "0.1000000000000000055511151231257827",
};

TEST(NumberTextShortcuts, DecTextFromTheTokenIsTheValuesByteForByte) {
    std::mt19937_64 random(20250301);
    for (const Family<TokenGenerator>& family : kTokenFamilies) {
        SCOPED_TRACE(family.name);
        std::vector<std::string> tokens;
        if (family.count == 1) {
            tokens.assign(std::begin(kValueForms), std::end(kValueForms));
        } else {
            for (int i = 0; i < family.count * kScale; ++i) tokens.push_back(family.make(random));
        }
        int failures = 0;
        for (const std::string& token : tokens) {
            double v = 0.0;
            if (ParseNumber(token, '.', v) != ParseStatus::Ok) continue;
            const std::string expected = ReferenceDecText(v, '.');
            const std::string got = TokenDecText(token, v, random);
            if (got != expected && ++failures <= 5) {
                ADD_FAILURE() << token << ": " << expected << " gave " << got;
            }
        }
        EXPECT_EQ(failures, 0);
    }
}

TEST(NumberTextShortcuts, StringFormsUseTheProcessSeparator) {
    for (const char separator : {'.', ','}) {
        testing::SeparatorGuard guard(separator);
        for (double v : {0.5, -0.000012345, 123.456, 1234567890123456.0, -0.0}) {
            EXPECT_EQ(FloatToStr(v), ReferenceFloatToStr(v, separator));
            EXPECT_EQ(DecText(v), ReferenceDecText(v, separator));
        }
    }
}

}  // namespace
}  // namespace veltral
