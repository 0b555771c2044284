#include "words/conversion_table.h"

namespace veltral {

ConversionTable::ConversionTable(std::vector<double> samples)
    : values(std::move(samples)), codes(values.size(), 0), binTexts(values.size()) {}

void ConversionTable::FillTable(LimitMode mode) {
    codes.resize(values.size());
    binTexts.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        codes[i] = EncodeWord(values[i], mode);
        binTexts[i] = BinDigits(codes[i]);
    }
}

}  // namespace veltral
