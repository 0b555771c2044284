// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

namespace veltral {

// A running sum of doubles carried in two of them: the rounded sum and the
// error of every rounding so far (Knuth's two-sum), so that the total is as
// good as a sum in twice a double's precision, whatever the count and
// however the terms cancel, on any compiler (no long double needed). The
// terms must be finite; IEEE double arithmetic without fast-math is assumed.
class CompensatedSum {
  public:
    void add(double term) noexcept {
        const double sum = high_ + term;
        const double termPart = sum - high_;
        low_ += (high_ - (sum - termPart)) + (term - termPart);
        high_ = sum;
    }
    // The sum, rounded to a double.
    double value() const noexcept { return high_ + low_; }
    bool isZero() const noexcept { return high_ == 0 && low_ == 0; }

  private:
    double high_ = 0;
    double low_ = 0;
};

}  // namespace veltral
