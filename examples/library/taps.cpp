// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Encodes five filter taps into 18-bit two's-complement words (ties to
// even, an error for a tap that does not fit), writes them as a Xilinx COE
// file, reads the file back and prints each word with its exact value.
//
//   taps OUT.coe
#include <veltral/veltral.h>

#include <cstdio>
#include <exception>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: taps OUT.coe\n");
        return 2;
    }
    using namespace veltral;
    try {
        const std::vector<double> taps = {0.5, -0.25, 0.1, 0x1p-18, -1.0};
        const WordFormat word{18, 17, WordCode::TwosComplement};
        const std::vector<std::uint64_t> words =
            EncodeValues(taps, word, RoundingMode::Convergent, OverflowMode::Error);
        MemoryLayout layout;
        layout.format = MemoryFormat::Coe;
        layout.word = word;
        layout.mode = RoundingMode::Convergent;
        WriteWordFile(argv[1], layout, words);
        for (const std::uint64_t read : ReadWordFile(argv[1], MemoryFormat::Coe, {word})) {
            std::printf("%05llX %s\n", static_cast<unsigned long long>(read),
                        ExactValueText(word.levelOf(read), word.fractionBits).c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "taps: %s\n", e.what());
        return 1;
    }
    return 0;
}
