#pragma once

#include <cstddef>
#include <vector>

#include "words/encoder.h"
#include "words/limit_mode.h"

namespace veltral {

// Every loaded sample with its code word and binary text.
// After FillTable(mode): for every i below count(), codes[i] is the code word
// of values[i] in `mode` and binTexts[i] its 16 binary digits.
struct ConversionTable {
    std::vector<double> values;          // in file order
    std::vector<int> codes;              // 0x0000..0xFFFF
    std::vector<BinaryDigits> binTexts;  // BinDigits(codes[i])

    ConversionTable() = default;
    // Takes the samples; codes and binTexts are sized, FillTable fills them.
    explicit ConversionTable(std::vector<double> samples);

    std::size_t count() const noexcept { return values.size(); }

    // Encodes every sample in `mode`; changes neither values nor count().
    void FillTable(LimitMode mode);
};

}  // namespace veltral
