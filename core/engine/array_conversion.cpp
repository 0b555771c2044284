// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/array_conversion.h"

#include <limits>
#include <type_traits>
#include <vector>

#include "engine/parallel_blocks.h"
#include "words/encoder.h"

namespace veltral {
namespace {

// Big enough that a block's work dwarfs taking it.
constexpr std::size_t kBlock = std::size_t{1} << 16;

// The first place of a block that failed, and how.
struct BlockFault {
    enum class Kind { None, NotANumber, Overflow, WordRange, LevelRange };
    Kind kind = Kind::None;
    std::size_t index = 0;  // in the whole array
};

// Runs work(begin, end, block) for every block, each block's error of
// word_arrays.h kept with its place in the whole array; then throws the
// error of the first place, as made by `rethrow(fault)`.
template <typename Work, typename Rethrow>
void RunBlocks(std::size_t count, int threads, Work&& work, Rethrow&& rethrow) {
    std::vector<BlockFault> faults(BlockCount(count, kBlock));
    ForEachBlock(count, kBlock, threads,
                 [&](std::size_t begin, std::size_t end, std::size_t block) {
                     BlockFault& fault = faults[block];
                     try {
                         work(begin, end, block);
                     } catch (const NotANumberError& error) {
                         fault = {BlockFault::Kind::NotANumber, begin + error.index()};
                     } catch (const OverflowError& error) {
                         fault = {BlockFault::Kind::Overflow, begin + error.index()};
                     } catch (const WordRangeError& error) {
                         fault = {BlockFault::Kind::WordRange, begin + error.index()};
                     } catch (const LevelRangeError& error) {
                         fault = {BlockFault::Kind::LevelRange, begin + error.index()};
                     }
                 });
    for (const BlockFault& fault : faults) {
        if (fault.kind != BlockFault::Kind::None) rethrow(fault);
    }
}

// The error of encoding at `fault`, as word_arrays.h throws it.
[[noreturn]] void ThrowEncodingFault(const BlockFault& fault, std::span<const double> values,
                                     const WordFormat& format) {
    if (fault.kind == BlockFault::Kind::NotANumber) throw NotANumberError(fault.index);
    throw OverflowError(fault.index, values[fault.index], format);
}

}  // namespace

template <typename Word>
void EncodeValues(std::span<const double> values, std::span<Word> words, const WordFormat& format,
                  RoundingMode mode, OverflowMode overflow, int threads) {
    RunBlocks(
        values.size(), threads,
        [&](std::size_t begin, std::size_t end, std::size_t) {
            EncodeValues(values.subspan(begin, end - begin), words.subspan(begin, end - begin),
                         format, mode, overflow);
        },
        [&](const BlockFault& fault) { ThrowEncodingFault(fault, values, format); });
}

template <typename LevelInt>
void EncodeLevels(std::span<const double> values, std::span<LevelInt> levels,
                  const WordFormat& format, RoundingMode mode, OverflowMode overflow, int threads) {
    RunBlocks(
        values.size(), threads,
        [&](std::size_t begin, std::size_t end, std::size_t) {
            EncodeLevels(values.subspan(begin, end - begin), levels.subspan(begin, end - begin),
                         format, mode, overflow);
        },
        [&](const BlockFault& fault) { ThrowEncodingFault(fault, values, format); });
}

template <typename LevelInt, typename Word>
void WordsOfLevels(std::span<const LevelInt> levels, std::span<Word> words,
                   const WordFormat& format, int threads) {
    RunBlocks(
        levels.size(), threads,
        [&](std::size_t begin, std::size_t end, std::size_t) {
            WordsOfLevels(levels.subspan(begin, end - begin), words.subspan(begin, end - begin),
                          format);
        },
        [&](const BlockFault& fault) {
            if constexpr (std::is_signed_v<LevelInt>) {
                throw LevelRangeError(fault.index, static_cast<std::int64_t>(levels[fault.index]),
                                      format);
            } else {
                throw LevelRangeError(fault.index, static_cast<std::uint64_t>(levels[fault.index]),
                                      format);
            }
        });
}

template <typename Word>
void DecodeWords(std::span<const Word> words, std::span<double> values, const WordFormat& format,
                 int threads) {
    RunBlocks(
        words.size(), threads,
        [&](std::size_t begin, std::size_t end, std::size_t) {
            DecodeWords(words.subspan(begin, end - begin), values.subspan(begin, end - begin),
                        format);
        },
        [&](const BlockFault& fault) {
            if constexpr (std::is_signed_v<Word>) {
                throw WordRangeError(fault.index, static_cast<std::int64_t>(words[fault.index]),
                                     format);
            } else {
                throw WordRangeError(fault.index, static_cast<std::uint64_t>(words[fault.index]),
                                     format);
            }
        });
}

void QuantizeValues(std::span<const double> values, std::span<double> quantized,
                    const WordFormat& format, RoundingMode mode, OverflowMode overflow,
                    int threads) {
    RunBlocks(
        values.size(), threads,
        [&](std::size_t begin, std::size_t end, std::size_t) {
            QuantizeValues(values.subspan(begin, end - begin),
                           quantized.subspan(begin, end - begin), format, mode, overflow);
        },
        [&](const BlockFault& fault) { ThrowEncodingFault(fault, values, format); });
}

std::optional<int> ChooseFractionBits(std::span<const double> values, const WordFormat& format,
                                      RoundingMode mode, int threads) {
    std::vector<FractionChooser> parts(BlockCount(values.size(), kBlock));
    RunBlocks(
        values.size(), threads,
        [&](std::size_t begin, std::size_t end, std::size_t block) {
            parts[block] = ChooserOf(values.subspan(begin, end - begin));
        },
        [&](const BlockFault& fault) { throw NotANumberError(fault.index); });
    FractionChooser chooser;
    for (std::size_t block = 0; block < parts.size(); ++block) {
        chooser.merge(parts[block], block * kBlock);
    }
    return chooser.choose(format, mode);
}

QuantizationReport ReportValues(std::span<const double> values, const WordFormat& format,
                                RoundingMode mode, OverflowMode overflow, int threads) {
    std::vector<QuantizationReport> parts(BlockCount(values.size(), kBlock),
                                          QuantizationReport(format, mode, overflow));
    RunBlocks(
        values.size(), threads,
        [&](std::size_t begin, std::size_t end, std::size_t block) {
            parts[block] = ReportValues(values.subspan(begin, end - begin), format, mode, overflow);
        },
        [&](const BlockFault& fault) { throw NotANumberError(fault.index); });
    QuantizationReport report(format, mode, overflow);
    for (std::size_t block = 0; block < parts.size(); ++block) {
        report.merge(parts[block], block * kBlock);  // a place is its index
    }
    return report;
}

void EncodeWindowWords(std::span<const double> values, LimitMode mode,
                       std::span<std::uint16_t> words, int threads) {
    ForEachBlock(values.size(), kBlock, threads,
                 [&](std::size_t begin, std::size_t end, std::size_t) {
                     for (std::size_t i = begin; i < end; ++i) {
                         words[i] = static_cast<std::uint16_t>(EncodeWord(values[i], mode));
                     }
                 });
}

#define VELTRAL_THREADED_ENCODE(Word)                                                       \
    template void EncodeValues(std::span<const double>, std::span<Word>, const WordFormat&, \
                               RoundingMode, OverflowMode, int);
VELTRAL_THREADED_ENCODE(std::uint8_t)
VELTRAL_THREADED_ENCODE(std::uint16_t)
VELTRAL_THREADED_ENCODE(std::uint32_t)
VELTRAL_THREADED_ENCODE(std::uint64_t)
#undef VELTRAL_THREADED_ENCODE

#define VELTRAL_THREADED_LEVELS(LevelInt)                                                       \
    template void EncodeLevels(std::span<const double>, std::span<LevelInt>, const WordFormat&, \
                               RoundingMode, OverflowMode, int);
VELTRAL_THREADED_LEVELS(std::int8_t)
VELTRAL_THREADED_LEVELS(std::int16_t)
VELTRAL_THREADED_LEVELS(std::int32_t)
VELTRAL_THREADED_LEVELS(std::int64_t)
#undef VELTRAL_THREADED_LEVELS

#define VELTRAL_THREADED_WORDS_OF_LEVELS(LevelInt)                                   \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint8_t>,  \
                                const WordFormat&, int);                             \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint16_t>, \
                                const WordFormat&, int);                             \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint32_t>, \
                                const WordFormat&, int);                             \
    template void WordsOfLevels(std::span<const LevelInt>, std::span<std::uint64_t>, \
                                const WordFormat&, int);
#define VELTRAL_THREADED_DECODE(Word)                                                            \
    template void DecodeWords(std::span<const Word>, std::span<double>, const WordFormat&, int); \
    VELTRAL_THREADED_WORDS_OF_LEVELS(Word)
VELTRAL_THREADED_DECODE(std::int8_t)
VELTRAL_THREADED_DECODE(std::int16_t)
VELTRAL_THREADED_DECODE(std::int32_t)
VELTRAL_THREADED_DECODE(std::int64_t)
VELTRAL_THREADED_DECODE(std::uint8_t)
VELTRAL_THREADED_DECODE(std::uint16_t)
VELTRAL_THREADED_DECODE(std::uint32_t)
VELTRAL_THREADED_DECODE(std::uint64_t)
#undef VELTRAL_THREADED_DECODE
#undef VELTRAL_THREADED_WORDS_OF_LEVELS

}  // namespace veltral
