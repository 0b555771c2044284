// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "page_report.h"

#include <algorithm>

namespace veltral::web {

PageReport::PageReport(const SampleTable& table, const PageWords& words)
    : table_(table),
      quantize_(words.word, words.mode, words.overflow),
      report_(words.word, words.mode, words.overflow) {}

bool PageReport::step(std::uint64_t samples) {
    if (done_) return false;
    const std::uint64_t end =
        std::min<std::uint64_t>(table_.count(), next_ + std::max<std::uint64_t>(samples, 1));
    for (; next_ < end; ++next_) {
        const double value = table_.value(next_);
        report_.add(value, quantize_(value), static_cast<std::size_t>(next_), {});
    }
    if (next_ < table_.count()) return true;
    done_ = true;
    if (report_.count() != 0) {
        report_.setMaxErrorToken(table_.place(report_.maxErrorLine()).token);
        report_.relabel([this](std::size_t index) { return table_.place(index).line; });
    }
    return false;
}

}  // namespace veltral::web
