// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "page_options.h"
#include "sample_table.h"
#include "words/quantization_report.h"

namespace veltral::web {

// veltral-convert's --stats report on a table's samples, gathered a piece
// at a time; the lines it names and the text of the largest error's sample
// are read again from the file at the end.
class PageReport {
  public:
    PageReport(const SampleTable& table, const PageWords& words);

    // Takes the next `samples` samples (at least one) and returns false
    // once all are in. Throws FileError when the file cannot be read again.
    bool step(std::uint64_t samples);
    // The report, once step() returned false.
    std::string text() const { return report_.text(); }

  private:
    const SampleTable& table_;
    Quantizer quantize_;
    QuantizationReport report_;
    std::uint64_t next_ = 0;
    bool done_ = false;
};

}  // namespace veltral::web
