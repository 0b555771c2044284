#include "words/word_arrays.h"

#include "words/fraction_choice.h"
#include "words/word_value.h"

namespace veltral {

OverflowError::OverflowError(std::size_t index, double value)
    : std::range_error("value " + std::to_string(index) + " does not fit in the words"),
      index_(index),
      value_(value) {}

std::vector<std::uint64_t> EncodeValues(std::span<const double> values, const WordFormat& format,
                                        RoundingMode mode, OverflowMode overflow) {
    const Quantizer quantize(format, mode, overflow);
    std::vector<std::uint64_t> words;
    words.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QuantizedValue q = quantize(values[i]);
        if (q.overflowed && overflow == OverflowMode::Error) throw OverflowError(i, values[i]);
        words.push_back(q.word);
    }
    return words;
}

std::vector<double> DecodeWords(std::span<const std::uint64_t> words, const WordFormat& format) {
    std::vector<double> values;
    values.reserve(words.size());
    for (const std::uint64_t word : words) values.push_back(WordValue(word, format));
    return values;
}

std::optional<int> ChooseFractionBits(std::span<const double> values, const WordFormat& format,
                                      RoundingMode mode) {
    FractionChooser chooser;
    for (std::size_t i = 0; i < values.size(); ++i) chooser.add(values[i], i + 1);
    return chooser.choose(format, mode);
}

}  // namespace veltral
