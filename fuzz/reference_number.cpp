// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "reference_number.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace veltral::fuzz {
namespace {

enum class State { Start, Sign, Integer, Fraction, ExponentMark, ExponentSign, ExponentDigits };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent's digits are taken while the exponent so far is below 500, so
// after any leading zeros at most three significant digits always fit, a
// fourth only when the first three make less than 500, and never a fifth.
// Returns the index within `digits` of the first digit left over, or npos.
std::size_t FirstDigitLeftOver(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return std::string_view::npos;
    const std::string_view significant = digits.substr(first);
    if (significant.size() <= 3) return std::string_view::npos;
    if (significant.substr(0, 3) >= "500") return first + 3;
    return significant.size() > 4 ? first + 4 : std::string_view::npos;
}

}  // namespace

ReferenceNumber ReadReferenceNumber(std::string_view text, char separator) {
    ReferenceNumber result;
    State state = State::Start;
    bool negative = false;
    bool exponentNegative = false;
    std::string digits;  // the mantissa's digits, point removed
    long fractionDigits = 0;
    std::string exponentDigits;
    std::size_t exponentDigitsAt = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        result.impossibleAt = at;  // for every return below
        switch (state) {
            case State::Start:
            case State::Sign:
                if (state == State::Start && (c == '+' || c == '-')) {
                    negative = c == '-';
                    state = State::Sign;
                } else if (IsDigit(c)) {
                    digits += c;
                    state = State::Integer;
                } else if (c == separator) {
                    state = State::Fraction;
                } else {
                    return result;
                }
                break;
            case State::Integer:
            case State::Fraction:
                if (IsDigit(c)) {
                    digits += c;
                    if (state == State::Fraction) ++fractionDigits;
                } else if (state == State::Integer && c == separator) {
                    state = State::Fraction;
                } else if (c == 'e' || c == 'E') {
                    state = State::ExponentMark;
                } else {
                    return result;
                }
                break;
            case State::ExponentMark:
            case State::ExponentSign:
            case State::ExponentDigits:
                if (state == State::ExponentMark && (c == '+' || c == '-')) {
                    exponentNegative = c == '-';
                    state = State::ExponentSign;
                } else if (IsDigit(c)) {
                    if (exponentDigits.empty()) exponentDigitsAt = at;
                    exponentDigits += c;
                    state = State::ExponentDigits;
                } else {
                    return result;
                }
                break;
        }
    }
    result.impossibleAt = std::string_view::npos;
    if (state == State::Start || state == State::Sign) return result;
    if (const std::size_t over = FirstDigitLeftOver(exponentDigits); over != std::string::npos) {
        result.impossibleAt = exponentDigitsAt + over;
        return result;
    }

    result.kind = ReferenceNumber::Kind::Finite;
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        result.value = negative ? -0.0 : 0.0;
        return result;
    }
    digits.erase(0, firstNonZero);
    long exponent = 0;
    for (const char c : exponentDigits) exponent = exponent * 10 + (c - '0');
    if (exponentNegative) exponent = -exponent;
    exponent -= fractionDigits;  // the value is DIGITS * 10^exponent

    const std::string normalised = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
    double value = 0.0;
    const auto read =
        std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        // 10^leading <= |value| < 10^(leading+1): a magnitude of at least 1
        // overflowed, a smaller one underflowed to zero.
        const long leading = static_cast<long>(digits.size()) - 1 + exponent;
        if (leading >= 0) {
            result.kind = ReferenceNumber::Kind::Overflow;
        } else {
            result.value = negative ? -0.0 : 0.0;
        }
        return result;
    }
    if (read.ec != std::errc() || read.ptr != normalised.data() + normalised.size()) {
        __builtin_trap();  // the rewritten text is always in from_chars's syntax
    }
    result.value = value;
    return result;
}

const char* WrongAnswer(const ReferenceNumber& expected, ParseStatus status, double value) {
    switch (expected.kind) {
        case ReferenceNumber::Kind::Invalid:
            return status != ParseStatus::Invalid ? "accepted outside the syntax" : nullptr;
        case ReferenceNumber::Kind::Overflow:
            return status != ParseStatus::Overflow ? "overflow not reported" : nullptr;
        case ReferenceNumber::Kind::Finite:
            if (status != ParseStatus::Ok) return "valid number rejected";
            // Bit for bit, so that the sign of zero counts.
            return std::bit_cast<std::uint64_t>(value) !=
                           std::bit_cast<std::uint64_t>(expected.value)
                       ? "wrong value"
                       : nullptr;
    }
    return nullptr;
}

}  // namespace veltral::fuzz
