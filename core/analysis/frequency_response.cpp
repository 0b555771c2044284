// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "analysis/frequency_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <kissfft.hh>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

#include "words/word_arrays.h"

namespace veltral {
namespace {

using Complex = std::complex<double>;

// kissfft's butterflies for a prime factor p take p steps for each of the
// N points; above this one a chirp-z transform is faster.
constexpr std::size_t kLargestDirectFactor = 64;

std::size_t LargestPrimeFactor(std::size_t n) {
    std::size_t largest = 1;
    for (std::size_t p = 2; p * p <= n; ++p) {
        while (n % p == 0) {
            largest = p;
            n /= p;
        }
    }
    return std::max(largest, n);
}

void CheckTaps(std::span<const double> taps) {
    for (std::size_t i = 0; i < taps.size(); ++i) {
        if (std::isnan(taps[i])) throw NotANumberError(i);
        if (std::isinf(taps[i])) {
            throw std::invalid_argument("value at index " + std::to_string(i) +
                                        " is infinite: a filter's taps must be finite");
        }
    }
}

// The power of two 2^e by which the taps are divided so that the largest
// lies in [1, 2): sums of millions of them then stay far from overflow and
// from the subnormal numbers. 0 for taps that are all zeros.
int TapExponent(std::span<const double> taps) {
    double largest = 0;
    for (const double tap : taps) largest = std::max(largest, std::fabs(tap));
    return largest > 0 ? std::ilogb(largest) : 0;
}

// The taps divided by 2^exponent (exact, but for parts below 2^-1074 of the
// largest), folded onto 2N places. The division is a product by 2^-exponent,
// or by two halves of it where it lies beyond the largest double (taps that
// are all subnormal numbers).
std::vector<double> FoldedTaps(std::span<const double> taps, std::size_t length, int exponent) {
    const double half = std::ldexp(1.0, -exponent / 2);
    const double rest = std::ldexp(1.0, -exponent - (-exponent / 2));
    std::vector<double> folded(length, 0.0);
    std::size_t place = 0;
    for (const double tap : taps) {
        folded[place] += tap * half * rest;
        if (++place == length) place = 0;
    }
    return folded;
}

// |X_k|, k = 0..N, of the 2N real points x by kissfft's real transform,
// a complex FFT of N points.
std::vector<double> DirectMagnitudes(const std::vector<double>& x, std::size_t points) {
    const kissfft<double> fft(points, false);
    std::vector<Complex> spectrum(points);
    fft.transform_real(x.data(), spectrum.data());
    std::vector<double> magnitudes(points + 1);
    // The real values at 0 and at N share the first place.
    magnitudes[0] = std::fabs(spectrum[0].real());
    magnitudes[points] = std::fabs(spectrum[0].imag());
    for (std::size_t k = 1; k < points; ++k) magnitudes[k] = std::abs(spectrum[k]);
    return magnitudes;
}

// The same by Bluestein's chirp-z transform: with w_j = e^(i pi j^2 / M)
// (M = 2N), X_k = conj(w_k) sum_n (x_n conj(w_n)) w_(k-n), a convolution
// done by power-of-two FFTs of P >= M + N points, so that no term of the
// k <= N wanted wraps onto another. |w_k| = 1, so |X_k| is the
// convolution's magnitude.
std::vector<double> ChirpMagnitudes(const std::vector<double>& x, std::size_t points) {
    const std::size_t m = x.size();
    std::size_t p = 1;
    while (p < m + points) p *= 2;
    // j^2 mod 2M exactly in integers: the angle keeps its precision for
    // every j.
    const auto chirp = [m](std::size_t j) {
        const std::uint64_t turns = (std::uint64_t{j} * j) % (2 * std::uint64_t{m});
        return std::polar(1.0,
                          std::numbers::pi * static_cast<double>(turns) / static_cast<double>(m));
    };
    std::vector<Complex> a(p), b(p);
    for (std::size_t n = 0; n < m; ++n) a[n] = x[n] * std::conj(chirp(n));
    for (std::size_t j = 0; j <= points; ++j) b[j] = chirp(j);
    for (std::size_t j = 1; j < m; ++j) b[p - j] = chirp(j);

    const kissfft<double> forward(p, false);
    const kissfft<double> inverse(p, true);
    std::vector<Complex> spectrumA(p), spectrumB(p);
    forward.transform(a.data(), spectrumA.data());
    forward.transform(b.data(), spectrumB.data());
    for (std::size_t k = 0; k < p; ++k) spectrumA[k] *= spectrumB[k];
    inverse.transform(spectrumA.data(), a.data());
    std::vector<double> magnitudes(points + 1);
    for (std::size_t k = 0; k <= points; ++k) {
        magnitudes[k] = std::abs(a[k]) / static_cast<double>(p);
    }
    return magnitudes;
}

}  // namespace

double ResponseFrequency(std::size_t k, std::size_t points) noexcept {
    return static_cast<double>(k) / (2.0 * static_cast<double>(points));
}

std::vector<double> MagnitudeResponse(std::span<const double> taps, std::size_t points) {
    if (points < kMinResponsePoints || points > kMaxResponsePoints) {
        throw std::invalid_argument(
            "the number of response points must be " + std::to_string(kMinResponsePoints) + " to " +
            std::to_string(kMaxResponsePoints) + ", not " + std::to_string(points));
    }
    CheckTaps(taps);
    const int exponent = TapExponent(taps);
    const std::vector<double> x = FoldedTaps(taps, 2 * points, exponent);
    std::vector<double> magnitudes = LargestPrimeFactor(points) <= kLargestDirectFactor
                                         ? DirectMagnitudes(x, points)
                                         : ChirpMagnitudes(x, points);
    for (double& magnitude : magnitudes) magnitude = std::ldexp(magnitude, exponent);
    return magnitudes;
}

double MagnitudeDecibels(double magnitude) noexcept {
    if (magnitude == 0) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(magnitude);
}

}  // namespace veltral
