// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The write floor of the engine benchmark: BYTES bytes of text lines written
// to OUT by veltral-convert's own output path (OutputFile: a temporary file
// beside OUT, unnamed where the file system allows it, written in pieces of
// 1 MiB from one buffer, synced and renamed over OUT), with no conversion at
// all: the least time an output of that size takes on one writer.
// Usage: veltral-bench-write-floor BYTES -o OUT
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "files/output_file.h"

int main(int argc, char** argv) {
    std::uint64_t bytes = 0;
    std::string output;
    bool sized = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else {
            sized = std::from_chars(arg.data(), arg.data() + arg.size(), bytes).ec == std::errc();
        }
    }
    if (!sized || output.empty()) {
        std::fprintf(stderr, "usage: veltral-bench-write-floor BYTES -o OUT\n");
        return 2;
    }
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string piece;
    while (piece.size() < kPiece)
        piece += "1234567\t 0.727185927267606\t0x5D14\t0101110100010100\r\n";
    piece.resize(kPiece);
    try {
        veltral::OutputFile file(output);
        for (std::uint64_t left = bytes; left > 0;) {
            const std::size_t size = left < kPiece ? static_cast<std::size_t>(left) : kPiece;
            file.write(std::string_view(piece.data(), size));
            left -= size;
        }
        file.commit();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "veltral-bench-write-floor: %s\n", error.what());
        return 1;
    }
    return 0;
}
