// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "table_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sample_errors.h"
#include "files/file_error.h"
#include "formats/word_lines.h"
#include "words/fraction_choice.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral::web {
namespace {

// A level as a (possibly rounded) number of units.
double Units(Level level) {
    const auto magnitude = static_cast<double>(level.magnitude);
    return level.negative ? -magnitude : magnitude;
}

}  // namespace

std::string GridRows(const SampleTable& table, std::uint64_t first, std::uint64_t count,
                     const PageWords& words) {
    const Quantizer quantize(words.word, words.mode, words.overflow);
    const std::uint64_t end = std::min<std::uint64_t>(table.count(), first + count);
    std::string text;
    char line[kMaxWordLine];
    for (std::uint64_t i = first; i < end; ++i) {
        const double value = table.value(i);
        const char* const stop = PutWordLine(line, MemoryFormat::Grid, i + 1, value,
                                             quantize(value).word, words.word, LineEnd::Lf);
        text.append(line, static_cast<std::size_t>(stop - line));
    }
    return text;
}

std::string ValueLine(double x, std::string_view text, const PageWords& words) {
    const QuantizedValue q = Quantizer(words.word, words.mode, words.overflow)(x);
    if (q.overflowed && words.overflow == OverflowMode::Error) {
        throw SampleRangeError(text, words.word, 0);
    }
    std::string line = "0x";
    AppendHexDigits(line, q.word, words.word.hexDigits());
    line += ' ';
    AppendBinaryDigits(line, q.word, words.word.bits);
    return line;
}

FractionChoice ChooseFraction(const SampleTable& table, const PageWords& words) {
    FractionChooser chooser;
    const std::span<const double> values = table.values();
    for (std::size_t i = 0; i < values.size(); ++i) chooser.add(values[i], i + 1);
    const std::optional<int> chosen = chooser.choose(words.word, words.mode);
    FractionChoice choice;
    choice.fractionBits = chosen.value_or(WordFormat::kMinFractionBits);
    choice.fits = chosen.has_value();
    choice.note = "--frac auto: " + std::to_string(choice.fractionBits) +
                  (choice.fractionBits == 1 ? " fraction bit" : " fraction bits");
    if (chooser.largestMagnitudeLine() == 0) {
        choice.note += "; no samples";
    } else {
        const SamplePlace place = table.place(chooser.largestMagnitudeLine() - 1);
        choice.note += "; largest magnitude " + ShortestText(chooser.largestMagnitude()) + " at " +
                       table.name() + ":" + std::to_string(place.line);
        if (!chosen) choice.note += " does not fit";
    }
    return choice;
}

ResponseComparison ResponseOf(const SampleTable& table, const PageWords& words,
                              std::size_t points) {
    const Quantizer quantize(words.word, words.mode, words.overflow);
    std::vector<double> quantized(static_cast<std::size_t>(table.count()));
    for (std::size_t i = 0; i < quantized.size(); ++i) {
        quantized[i] = WordValue(quantize(table.value(i)).word, words.word);
    }
    return CompareResponses(table.values(), quantized, points);
}

std::vector<double> PlotColumns(const SampleTable& table, std::uint64_t first, std::uint64_t last,
                                int columns, const PageWords& words) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kPlotLimit = 1e300;  // what a canvas can still place
    last = std::min<std::uint64_t>(last, table.count());
    columns = std::max(columns, 1);
    std::vector<double> figures(static_cast<std::size_t>(columns) * kPlotFigures, kNaN);
    if (first >= last) return figures;
    const Quantizer quantize(words.word, words.mode, words.overflow);
    const double scale = std::ldexp(1.0, words.word.fractionBits);
    const std::uint64_t span = last - first;
    for (int c = 0; c < columns; ++c) {
        const std::uint64_t from =
            first + span * static_cast<std::uint64_t>(c) / static_cast<std::uint64_t>(columns);
        const std::uint64_t to =
            first + span * static_cast<std::uint64_t>(c + 1) / static_cast<std::uint64_t>(columns);
        if (from == to) continue;
        double* const f = figures.data() + static_cast<std::size_t>(c) * kPlotFigures;
        f[0] = f[2] = f[4] = HUGE_VAL;
        f[1] = f[3] = f[5] = -HUGE_VAL;
        f[6] = 0;
        for (std::uint64_t i = from; i < to; ++i) {
            const double v = std::clamp(table.value(i), -kPlotLimit, kPlotLimit);
            const QuantizedValue q = quantize(table.value(i));
            const double quantized =
                std::clamp(WordValue(q.word, words.word), -kPlotLimit, kPlotLimit);
            f[0] = std::min(f[0], v);
            f[1] = std::max(f[1], v);
            f[2] = std::min(f[2], quantized);
            f[3] = std::max(f[3], quantized);
            if (q.overflowed) {
                f[6] = 1;
                continue;
            }
            const double error = Units(q.level) - table.value(i) * scale;
            f[4] = std::min(f[4], error);
            f[5] = std::max(f[5], error);
        }
        if (f[4] > f[5]) f[4] = f[5] = kNaN;  // every sample overflowed
    }
    return figures;
}

}  // namespace veltral::web
