// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

// Six samples whose errors in 4-bit two's complement words with 2 fraction
// bits (levels -8..7 in quarters), rounded, saturated, are known by hand:
//   value  units  level  error (LSB)
//   0.125   0.5     1     +0.5   (a tie, away from zero)
//   0.3     1.2     1     -0.2
//   5      20       7    -13     (saturated)
//   -0.375 -1.5    -2     -0.5
//   1       4       4      0
//   -3    -12      -8     +4     (saturated)
// Error sum -9.2, sum of squares 185.54, signal's sum of squares 563.94.
namespace veltral::testing {

struct KnownSample {
    const char* token;
    double value;
};

inline constexpr KnownSample kKnownSamples[] = {{"0.125", 0.125}, {"0.3", 0.3},
                                                {"5", 5},         {"-0.375", -0.375},
                                                {"1", 1},         {"-3", -3}};

inline constexpr const char* kKnownReport =
    "veltral-convert: quantization to 4-bit two's complement words, 2 fraction bits, "
    "mode round, overflow saturate\n"
    "  samples: 6\n"
    "  saturated: 2 (lines 3, 6)\n"
    "  max error: -13.0000 LSB at line 3 ('5')\n"
    "  mean error: -1.5333 LSB\n"
    "  RMS error: 5.5609 LSB\n"
    "  SQNR: 4.83 dB\n";

}  // namespace veltral::testing
