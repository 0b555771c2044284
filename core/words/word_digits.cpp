// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "words/word_digits.h"

#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral {
namespace {

constexpr std::string_view kRadixNames[] = {"hex", "dec", "bin"};

// The value of each hex digit, 99 for every other byte: by table, since
// hex words mix digits and letters at random, which branches would guess
// wrong.
struct DigitValues {
    unsigned char value[256] = {};
    constexpr DigitValues() {
        for (int c = 0; c < 256; ++c) value[c] = 99;
        for (int d = 0; d < 10; ++d) value['0' + d] = static_cast<unsigned char>(d);
        for (int d = 0; d < 6; ++d) {
            value['A' + d] = static_cast<unsigned char>(10 + d);
            value['a' + d] = static_cast<unsigned char>(10 + d);
        }
    }
};
constexpr DigitValues kDigitValues;

int DigitValue(char c) noexcept { return kDigitValues.value[static_cast<unsigned char>(c)]; }

}  // namespace

std::string_view RadixName(Radix radix) noexcept {
    return kRadixNames[static_cast<std::size_t>(radix)];
}

std::optional<Radix> ParseRadix(std::string_view text) noexcept {
    for (std::size_t i = 0; i < std::size(kRadixNames); ++i) {
        if (kRadixNames[i] == text) return static_cast<Radix>(i);
    }
    return std::nullopt;
}

bool HasSignedDecimal(WordCode code) noexcept {
    return code == WordCode::SignMagnitude || code == WordCode::TwosComplement;
}

char* PutWordDigits(char* out, std::uint64_t word, const WordFormat& format, Radix radix,
                    bool signExtendHex) noexcept {
    switch (radix) {
        case Radix::Hex: {
            const int digits = format.hexDigits();
            if (signExtendHex && format.code == WordCode::TwosComplement &&
                ((word >> (format.bits - 1)) & 1) != 0) {
                word |= ~format.wordMask();  // the sign bit copied above bit N-1
            }
            return PutHexDigits(out, word, digits);
        }
        case Radix::Bin:
            return PutBinaryDigits(out, word, format.bits);
        case Radix::Dec:
            if (HasSignedDecimal(format.code)) return PutLevelDecimal(out, format.levelOf(word));
            return PutDecimal(out, word & format.wordMask());
    }
    return out;
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view text, int base) noexcept {
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    if (base != 10) {
        // 2, 8 or 16: a digit shifts in, and overflow is a bit pushed out the
        // top (no division per digit: the readers of words run on this).
        const int shift = base == 16 ? 4 : base == 8 ? 3 : 1;
        for (const char c : text) {
            const int digit = DigitValue(c);
            if (digit >= base || (n >> (64 - shift)) != 0) return std::nullopt;
            n = (n << shift) | static_cast<std::uint64_t>(digit);
        }
        return n;
    }
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit >= 10) return std::nullopt;
        const auto d = static_cast<std::uint64_t>(digit);
        if (n > (kMax - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}

std::optional<std::uint64_t> WordOfNumber(bool negative, std::uint64_t magnitude,
                                          const WordFormat& format) noexcept {
    if (!HasSignedDecimal(format.code)) {
        if ((negative && magnitude != 0) || (magnitude & ~format.wordMask()) != 0) {
            return std::nullopt;
        }
        return magnitude;
    }
    return WordOfLevel(negative, magnitude, format);
}

std::optional<std::uint64_t> WordOfLevel(bool negative, std::uint64_t magnitude,
                                         const WordFormat& format) noexcept {
    const std::uint64_t limit =
        negative ? format.maxNegativeMagnitude() : format.maxPositiveMagnitude();
    if (magnitude > limit) return std::nullopt;
    // "-0" is the sign-magnitude word of the sign bit alone; in the other
    // codes level 0.
    const bool signBit =
        negative && (magnitude != 0 || format.code == WordCode::SignMagnitude);
    return format.wordOf({signBit, magnitude});
}

std::optional<std::uint64_t> ParseLevel(std::string_view text, const WordFormat& format) noexcept {
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (negative || text[0] == '+')) text.remove_prefix(1);
    const std::optional<std::uint64_t> magnitude = ParseUnsigned(text, 10);
    if (!magnitude) return std::nullopt;
    return WordOfLevel(negative, *magnitude, format);
}

std::optional<std::uint64_t> ParseWordDigits(std::string_view text, const WordFormat& format,
                                             Radix radix, bool signExtendHex) noexcept {
    const std::uint64_t mask = format.wordMask();
    if (radix == Radix::Dec) {
        bool negative = false;
        if (!text.empty() && (text[0] == '-' || text[0] == '+') &&
            HasSignedDecimal(format.code)) {
            negative = text[0] == '-';
            text.remove_prefix(1);
        }
        const std::optional<std::uint64_t> n = ParseUnsigned(text, 10);
        if (!n) return std::nullopt;
        return WordOfNumber(negative, *n, format);
    }
    const std::optional<std::uint64_t> n = ParseUnsigned(text, radix == Radix::Hex ? 16 : 2);
    if (!n) return std::nullopt;
    if ((*n & ~mask) == 0) return *n;
    if (!signExtendHex || radix != Radix::Hex || format.code != WordCode::TwosComplement) {
        return std::nullopt;
    }
    // Sign-extended to whole hex digits: the bits above N, up to the top
    // digit, all copies of the sign bit, and no more digits than a word has.
    const int width = 4 * format.hexDigits();
    if (width > 64 || (width < 64 && (*n >> width) != 0)) return std::nullopt;
    const std::uint64_t extension = (width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1) & ~mask;
    const bool signBit = ((*n >> (format.bits - 1)) & 1) != 0;
    if (!signBit || (*n & extension) != extension) return std::nullopt;
    return *n & mask;
}

}  // namespace veltral
