// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace veltral {

// The frequency response of a set of values taken as the taps h[0..L-1] of
// an FIR filter, H(f) = sum h[n] e^(-2 pi i f n), f in cycles a sample.

// The number of points N a response may be asked for: 16 to 2^20.
inline constexpr std::size_t kMinResponsePoints = 16;
inline constexpr std::size_t kMaxResponsePoints = std::size_t{1} << 20;

// The frequency of point k of a response on `points` (N) points: k / (2N),
// 0 for k = 0 up to 0.5 (half the sample rate) for k = N.
double ResponseFrequency(std::size_t k, std::size_t points) noexcept;

// |H(f)| at the N + 1 frequencies f = k / (2N), k = 0..N: the real FFT of
// length 2N of the taps padded with zeros (taps past 2N are folded onto the
// first 2N, h[n] added to h[n mod 2N], which leaves H the same at those
// frequencies). The FFT is kissfft's in double precision (through a
// chirp-z transform of a power-of-two length when N has a prime factor
// above 64, where kissfft's own would take N^2 steps), so each magnitude is
// within a few units of rounding times the sum of |h| of the exact one.
// Taps of any finite size are scaled by a power of two for the transform,
// so no step overflows; a magnitude beyond the largest double is infinite.
// No taps give zeros.
// Throws std::invalid_argument for `points` outside kMinResponsePoints ..
// kMaxResponsePoints and for an infinite tap, NotANumberError for the
// first NaN.
std::vector<double> MagnitudeResponse(std::span<const double> taps, std::size_t points);

// 20 log10(magnitude): -infinity for 0, +infinity for an infinite one.
double MagnitudeDecibels(double magnitude) noexcept;

}  // namespace veltral
