// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// A long random differential run of the number reader: N random tokens,
// each read by ParseNumber and by the fast path (alone, and with the next
// line of a file behind it) and checked against the independent reference.
// The tokens: doubles of every binade printed with 1 to 19 significant
// digits in each notation, samples as measurement files hold them, and
// tokens put together from the syntax's pieces with runs of digits around
// the fast path's limits and now and then a byte that does not belong.
// Stops at the first mismatch, printing the token.
// Usage: number_differential [TOKENS] [SEED]   (default 1e8 tokens, seed 1)

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "reference_number.h"
#include "words/common_number.h"
#include "words/number_text.h"

namespace {

using veltral::fuzz::ReferenceNumber;

[[noreturn]] void Fail(const char* what, std::string_view token) {
    std::fprintf(stderr, "MISMATCH: %s for '%.*s'\n", what, static_cast<int>(token.size()),
                 token.data());
    std::abort();
}

bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class Tokens {
  public:
    explicit Tokens(std::uint64_t seed) : random_(seed) {}

    std::string next() {
        switch (pick(4)) {
            case 0:
                return printed(
                    std::bit_cast<double>((random_() & ~(std::uint64_t{0x7FF} << 52)) |
                                          (static_cast<std::uint64_t>(pick(2047)) << 52)));
            case 1:
                return printed(std::uniform_real_distribution<double>(-1.0, 1.0)(random_));
            default:
                return pieces();
        }
    }

  private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    std::string digits(int count) {
        std::string run;
        for (int i = 0; i < count; ++i) run += static_cast<char>('0' + pick(10));
        return run;
    }

    // A double with 1 to 19 significant digits, in one of the notations.
    std::string printed(double value) {
        static constexpr std::chars_format kFormats[] = {
            std::chars_format::general, std::chars_format::scientific, std::chars_format::fixed};
        const std::chars_format format = kFormats[pick(3)];
        char text[400];
        const int precision = format == std::chars_format::fixed ? pick(25) : 1 + pick(19);
        const auto end = std::to_chars(text, text + sizeof text, value, format, precision).ptr;
        std::string token(text, end);
        if (pick(8) == 0 && token[0] != '-') token.insert(0, 1, '+');
        return token;
    }

    std::string pieces() {
        std::string token;
        if (pick(3) == 0) token += pick(2) ? '-' : '+';
        if (pick(4) == 0) token.append(static_cast<std::size_t>(pick(25)), '0');
        token += digits(pick(4) == 0 ? pick(24) : pick(3));
        if (pick(6) != 0) {
            token += '.';
            if (pick(4) == 0) token.append(static_cast<std::size_t>(pick(30)), '0');
            token += digits(pick(4) == 0 ? pick(40) : 14 + pick(6));
            if (pick(5) == 0) token.append(static_cast<std::size_t>(pick(6)), '0');
        }
        if (pick(4) == 0) {
            token += pick(2) ? 'e' : 'E';
            if (pick(2) == 0) token += pick(2) ? '-' : '+';
            token += digits(pick(5));
        }
        if (pick(40) == 0 && !token.empty()) {
            token[static_cast<std::size_t>(pick(static_cast<int>(token.size())))] =
                "x.e,+- "[pick(7)];
        }
        return token;
    }

    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
    const unsigned long long count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000ull;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    Tokens tokens(seed);
    unsigned long long fast = 0, numbers = 0;
    std::string file;
    for (unsigned long long i = 0; i < count; ++i) {
        const std::string token = tokens.next();
        const ReferenceNumber expected = veltral::fuzz::ReadReferenceNumber(token, '.');
        double value = 12345.0;
        const veltral::ParseStatus status = veltral::ParseNumber(token, '.', value);
        if (const char* wrong = veltral::fuzz::WrongAnswer(expected, status, value)) {
            Fail(wrong, token);
        }
        numbers += expected.kind == ReferenceNumber::Kind::Finite ? 1 : 0;
        // The fast path as the sample scan calls it: the token, then the
        // next line of the file.
        file = token;
        file += "\r\n-0.5\r\n";
        double read = 12345.0;
        const char* const stop =
            veltral::ReadCommonNumber(file.data(), file.data() + file.size(), read);
        if (stop == nullptr) continue;
        const auto taken = static_cast<std::size_t>(stop - file.data());
        if (taken > token.size()) Fail("read past the token", token);
        const ReferenceNumber prefix =
            veltral::fuzz::ReadReferenceNumber(std::string_view(token).substr(0, taken), '.');
        if (prefix.kind != ReferenceNumber::Kind::Finite) Fail("fast path read no number", token);
        if (!Same(read, prefix.value)) Fail("fast path value", token);
        fast += taken == token.size() ? 1 : 0;
    }
    std::printf(
        "%llu tokens (seed %llu): %llu numbers, %llu of them read whole by the fast path, "
        "no mismatch\n",
        count, seed, numbers, fast);
    return 0;
}
