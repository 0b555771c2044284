// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace {

// A step as mantissa (1, 2 or 5) times 10^exponent.
struct Step {
    int mantissa;
    int exponent;

    double power() const { return std::pow(10.0, std::abs(exponent)); }
    // n steps, as exactly as a double holds it: n * mantissa is whole, and
    // a division by an exact power of ten is correctly rounded.
    double times(double n) const {
        const double units = n * mantissa;
        return exponent >= 0 ? units * power() : units / power();
    }
    double value() const { return times(1); }
};

Step RoundStepOf(double span, int most, bool whole) {
    const auto fits = [span, most](const Step& step) {
        return std::floor(span / step.value()) + 1 <= most;
    };
    // From a decade below log10's guess, which may be a unit off next to a
    // power of ten: the first of 1, 2 and 5 times 10^e that fits.
    const double least = span / std::max(1, most - 1);
    for (int exponent = static_cast<int>(std::floor(std::log10(least))) - 1;; ++exponent) {
        for (const int mantissa : {1, 2, 5}) {
            const Step step{mantissa, exponent};
            if (whole && step.value() < 1) continue;
            if (fits(step)) return step;
        }
    }
}

QString Label(double value, const Step& step, double largest, bool whole) {
    if (value == 0) return QStringLiteral("0");
    const bool exponential = !whole && (largest >= 1e6 || largest < 1e-4);
    if (exponential) {
        const int digits = static_cast<int>(std::floor(std::log10(largest))) - step.exponent;
        return QString::number(value, 'e', std::clamp(digits, 0, 16));
    }
    return QString::number(value, 'f', std::max(0, -step.exponent));
}

}  // namespace

double RoundStep(double span, int most, bool whole) {
    return RoundStepOf(span, most, whole).value();
}

std::vector<AxisTick> RoundTicks(double low, double high, int most, bool whole) {
    const Step step = RoundStepOf(high - low, most, whole);
    const double unit = step.value();
    // One more on each side: a quotient may round across a whole number.
    const double first = std::ceil(low / unit) - 1;
    const double last = std::floor(high / unit) + 1;
    const double largest = std::max(std::fabs(low), std::fabs(high));
    std::vector<AxisTick> ticks;
    // At most `most` of them; counted apart from n, which a double may
    // not tell from n + 1.
    for (int i = 0; i < most + 2 && first + i <= last; ++i) {
        const double value = step.times(first + i);
        if (value < low || value > high) continue;
        QString label = Label(value, step, largest, whole);
        if (!ticks.empty() && ticks.back().label == label) continue;
        ticks.push_back({value, std::move(label)});
    }
    return ticks;
}
