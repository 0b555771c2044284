// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <vector>

// A tick of a plot's axis: where it stands, and its label.
struct AxisTick {
    double value;
    QString label;
};

// The step between ticks for `span` (> 0, finite) with at most `most`
// ticks (at least 2) on any range of that span: 1, 2 or 5 times a power of
// ten, the smallest with floor(span / step) + 1 <= most; with `whole`, at
// least 1, so that ticks fall on whole numbers.
double RoundStep(double span, int most, bool whole);

// The ticks of an axis from `low` to `high` (low < high, both finite): the
// multiples n * RoundStep(high - low, most, whole) that lie between them,
// ends included, in order. Each label writes its value with the decimals
// the step has and no more ("-0.5", "0.25", "1.0070"; none for a step of 1
// or more, "250010"), 0 as "0"; when the largest magnitude of the ends is
// 1e6 or more, or below 1e-4, in exponent notation with the digits that
// tell the ticks apart ("1.5e+07", "2.0e-06"), except with `whole`. No two
// labels are the same: where a double cannot tell two ticks apart (steps
// below 1e-15 of the values) the later is left out.
std::vector<AxisTick> RoundTicks(double low, double high, int most, bool whole);
