// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The engine benchmark's yardstick: the least work that turns a sample file
// into its HEX lines in truncation mode. Reads the file in blocks, parses each
// whitespace-separated token with std::from_chars, truncates to the 15-bit
// magnitude (saturated, sign-magnitude) and writes "0x%04X\r\n" through a
// table of all 65,536 lines. Checks nothing beyond what from_chars checks.
// Usage: veltral-bench-baseline FILE

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "hex_yardstick.h"

namespace {

using veltral::bench::HexLines;
using veltral::bench::IsSpace;
using veltral::bench::kLine;
using veltral::bench::TruncWord;

constexpr std::size_t kBlock = 1 << 20;

class Output {
  public:
    ~Output() { flush(); }
    void append(const char* data, std::size_t size) {
        if (used_ + size > kBlock) flush();
        std::memcpy(buffer_.get() + used_, data, size);
        used_ += size;
    }
    void flush() {
        std::size_t done = 0;
        while (done < used_) {
            const ssize_t n = ::write(STDOUT_FILENO, buffer_.get() + done, used_ - done);
            if (n < 0) std::exit(1);
            done += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

  private:
    std::unique_ptr<char[]> buffer_{new char[kBlock]};
    std::size_t used_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltral-bench-baseline FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    static const HexLines lines;
    Output out;
    std::unique_ptr<char[]> block(new char[kBlock]);
    std::string carry;  // the start of a token cut by the block's end
    auto emit = [&](const char* begin, const char* end) {
        double value = 0.0;
        if (std::from_chars(begin, end, value).ec != std::errc()) {
            std::fprintf(stderr, "bad token\n");
            std::exit(1);
        }
        out.append(&lines.text[TruncWord(value) * kLine], kLine);
    };
    for (;;) {
        const ssize_t got = ::read(fd, block.get(), kBlock);
        if (got < 0) return 1;
        if (got == 0) break;
        const char* p = block.get();
        const char* end = p + got;
        while (p < end) {
            const char* start = p;
            while (p < end && !IsSpace(*p)) ++p;
            if (p == end) {  // the token may go on in the next block
                carry.append(start, p);
                break;
            }
            if (!carry.empty()) {
                carry.append(start, p);
                emit(carry.data(), carry.data() + carry.size());
                carry.clear();
            } else if (p > start) {
                emit(start, p);
            }
            while (p < end && IsSpace(*p)) ++p;
        }
    }
    if (!carry.empty()) emit(carry.data(), carry.data() + carry.size());
    ::close(fd);
    return 0;
}
