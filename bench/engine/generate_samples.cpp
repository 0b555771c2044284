// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Writes a sample file of N values to standard output, one per CR LF line:
// mostly uniform in -1..1, a few beyond (up to ±4) and a few tiny ones, each
// with 15, 16 or 17 significant digits, as a measurement file carries them.
// Usage: veltral-bench-generate N [SEED]

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

bool WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(STDOUT_FILENO, data, size);
        if (done < 0) return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: veltral-bench-generate N [SEED]\n");
        return 2;
    }
    const unsigned long long count = std::strtoull(argv[1], nullptr, 10);
    const unsigned long seed = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 1;
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> inRange(-1.0, 1.0);
    std::uniform_real_distribution<double> beyond(-4.0, 4.0);
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<int> digits(15, 17);

    std::vector<char> buffer(1 << 20);
    std::size_t used = 0;
    for (unsigned long long i = 0; i < count; ++i) {
        const int k = kind(random);
        double value = inRange(random);
        if (k == 0) value = beyond(random);
        if (k == 1) value *= 1e-6;
        const auto end = std::to_chars(buffer.data() + used, buffer.data() + buffer.size(), value,
                                       std::chars_format::general, digits(random))
                             .ptr;
        used = static_cast<std::size_t>(end - buffer.data());
        buffer[used++] = '\r';
        buffer[used++] = '\n';
        if (used > buffer.size() - 64) {
            if (!WriteAll(buffer.data(), used)) return 1;
            used = 0;
        }
    }
    return WriteAll(buffer.data(), used) ? 0 : 1;
}
