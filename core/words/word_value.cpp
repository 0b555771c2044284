// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/word_value.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "words/float_chars.h"
#include "words/powers_of_five.h"
#include "words/word_text.h"

namespace veltral {
namespace {

// A number below 10^117 in base-10^9 limbs, least significant first: wide
// enough for 2^64 * 5^128 (about 5.4e108) and 2^64 * 2^64.
struct DecimalLimbs {
    static constexpr std::uint64_t kBase = 1000000000u;
    std::uint64_t limb[13] = {};
    int used = 0;

    explicit DecimalLimbs(std::uint64_t n) {
        do {
            limb[used++] = n % kBase;
            n /= kBase;
        } while (n != 0);
    }
    // Multiplies by m < 2^34, so that every partial product stays below 2^64.
    void multiply(std::uint64_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < used; ++i) {
            const std::uint64_t product = limb[i] * m + carry;
            limb[i] = product % kBase;
            carry = product / kBase;
        }
        while (carry != 0) {
            limb[used++] = carry % kBase;
            carry /= kBase;
        }
    }
    // The decimal digits without leading zeros; returns their count.
    int digits(char* out) const {
        char* end = PutDecimal(out, limb[used - 1]);
        for (int i = used - 2; i >= 0; --i) {
            char nine[9];
            std::uint64_t rest = limb[i];
            for (int d = 8; d >= 0; --d) {
                nine[d] = static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
            std::memcpy(end, nine, 9);
            end += 9;
        }
        return static_cast<int>(end - out);
    }
};

// The most decimal digits of ScaledDigits and WholeDigits.
constexpr int kMostScaledDigits = 109;

// The decimal digits of magnitude * 5^fractionBits (F 0..128); returns
// their count.
int ScaledDigits(std::uint64_t magnitude, int fractionBits, char* out) {
    if (fractionBits < 28 && magnitude <= ~std::uint64_t{0} / kPowersOfFive.value[fractionBits]) {
        return static_cast<int>(
            PutDecimal(out, magnitude * kPowersOfFive.value[fractionBits]) - out);
    }
    DecimalLimbs number(magnitude);
    for (int left = fractionBits; left > 0; left -= 13) {
        number.multiply(kPowersOfFive.value[left < 13 ? left : 13]);  // 5^13 < 2^31
    }
    return number.digits(out);
}

// The decimal digits of magnitude * 2^shift (shift 1..64); returns their
// count.
int WholeDigits(std::uint64_t magnitude, int shift, char* out) {
    DecimalLimbs number(magnitude);
    for (int left = shift; left > 0; left -= 30) {
        number.multiply(std::uint64_t{1} << (left < 30 ? left : 30));
    }
    return number.digits(out);
}

}  // namespace

double LevelValue(Level level, int fractionBits) noexcept {
    std::uint64_t magnitude = level.magnitude;
    int exponent = -fractionBits;
    if (magnitude >> 53 != 0) {
        // Keep the 53 leading bits, rounded to nearest with ties to even by
        // the bits shifted out.
        const int shift = 64 - std::countl_zero(magnitude) - 53;
        const std::uint64_t rest = magnitude & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        magnitude >>= shift;
        if (rest > half || (rest == half && (magnitude & 1) != 0)) ++magnitude;  // may reach 2^53: exact
        exponent += shift;
    }
    const double value = std::ldexp(static_cast<double>(magnitude), exponent);
    return level.negative ? -value : value;
}

double WordValue(std::uint64_t word, const WordFormat& format) noexcept {
    return LevelValue(format.levelOf(word), format.fractionBits);
}

char* PutExactValue(char* out, Level level, int fractionBits) noexcept {
    if (level.negative) *out++ = '-';
    std::uint64_t magnitude = level.magnitude;
    if (magnitude == 0) {
        *out++ = '0';
        return out;
    }
    char digits[kMostScaledDigits];
    if (fractionBits < 0) {  // a whole number of units of 2^-F each
        const int count = WholeDigits(magnitude, -fractionBits, digits);
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    // Whole factors of two shorten the fraction: m * 2^-F with m odd (or
    // F = 0) has exactly F decimals, the last a 5, as m * 5^F / 10^F.
    const int twos = std::countr_zero(magnitude);
    const int shorter = twos < fractionBits ? twos : fractionBits;
    magnitude >>= shorter;
    fractionBits -= shorter;
    const int count = ScaledDigits(magnitude, fractionBits, digits);
    if (count <= fractionBits) {  // below 1: "0." and leading zeros
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(fractionBits - count));
        out += fractionBits - count;
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    const int whole = count - fractionBits;
    std::memcpy(out, digits, static_cast<std::size_t>(whole));
    out += whole;
    if (fractionBits > 0) {
        *out++ = '.';
        std::memcpy(out, digits + whole, static_cast<std::size_t>(fractionBits));
        out += fractionBits;
    }
    return out;
}

std::string ExactValueText(Level level, int fractionBits) {
    char text[kExactValueMaxLength];
    return std::string(text, PutExactValue(text, level, fractionBits));
}

char* PutLevelDecimal(char* out, Level level) noexcept {
    if (level.negative) *out++ = '-';
    return PutDecimal(out, level.magnitude);
}

std::string WordRangeText(const WordFormat& format) {
    std::string text = std::to_string(format.bits) + "-bit ";
    text += CodeDescription(format.code);
    text += " words with ";
    text += std::to_string(format.fractionBits);
    text += " fraction bits (";
    text += ExactValueText(format.minLevel(), format.fractionBits);
    text += " to ";
    text += ExactValueText(format.maxLevel(), format.fractionBits);
    text += ')';
    return text;
}

std::string LevelRangeText(const WordFormat& format) {
    std::string text = std::to_string(format.bits) + "-bit ";
    text += CodeDescription(format.code);
    text += " words (";
    char digits[24];
    text.append(digits, PutLevelDecimal(digits, format.minLevel()));
    text += " to ";
    text.append(digits, PutLevelDecimal(digits, format.maxLevel()));
    text += ')';
    return text;
}

std::string ShortestText(double value) {
    char text[32];
    const auto result = ToChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace veltral
