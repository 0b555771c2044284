// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The whole-array interface: values to words and back, and every readable
// format written to a file and read back, in process.
#include "formats/word_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formats/array_names.h"
#include "formats/word_reader.h"
#include "temp_folder.h"
#include "words/word_arrays.h"

namespace veltral {
namespace {

TEST(WordArrays, EncodeDecodeAndChoose) {
    const WordFormat tc8{8, 6, WordCode::TwosComplement};
    const std::vector<double> values = {0.5, -0.5, 1.984375, -2.0, 0.0078125};
    const std::vector<std::uint64_t> words =
        EncodeValues(values, tc8, RoundingMode::Round, OverflowMode::Error);
    // The last is half an LSB, a tie: away from zero.
    EXPECT_EQ(words, (std::vector<std::uint64_t>{0x20, 0xE0, 0x7F, 0x80, 0x01}));
    EXPECT_EQ(DecodeWords(words, tc8), (std::vector<double>{0.5, -0.5, 1.984375, -2.0, 0.015625}));
    try {
        EncodeValues(std::vector<double>{0.25, 3.0}, tc8, RoundingMode::Round, OverflowMode::Error);
        FAIL() << "no overflow";
    } catch (const OverflowError& e) {
        EXPECT_EQ(e.index(), 1u);
        EXPECT_EQ(e.value(), 3.0);
    }
    EXPECT_EQ(ChooseFractionBits(values, tc8, RoundingMode::Round), 6);
    EXPECT_EQ(ChooseFractionBits(std::vector<double>{3.0}, tc8, RoundingMode::Round), 5);
}

// Every readable format, in several words, gives back the words written.
TEST(WordFiles, EveryReadableFormatReadsBackWhatWasWritten) {
    testing::TempFolder folder;
    const WordFormat words[] = {{16, 15, WordCode::SignMagnitude}, {5, 4, WordCode::TwosComplement},
                                {18, 17, WordCode::TwosComplement}, {12, 12, WordCode::Unsigned},
                                {64, 60, WordCode::OffsetBinary}, {64, 63, WordCode::TwosComplement}};
    for (const WordFormat& word : words) {
        std::vector<double> values;
        for (int i = 0; i < 300; ++i) values.push_back(1.3 * std::sin(0.41 * i) * std::pow(2.0, i % 9 - 8));
        const std::vector<std::uint64_t> written =
            EncodeValues(values, word, RoundingMode::HalfOdd, OverflowMode::Saturate);
        for (int f = 0; f <= static_cast<int>(MemoryFormat::Values); ++f) {
            const auto format = static_cast<MemoryFormat>(f);
            if (!IsReadableFormat(format)) continue;
            for (const Radix radix : {Radix::Hex, Radix::Dec, Radix::Bin}) {
                if (radix != Radix::Hex && !HasRadix(format)) continue;
                for (const CType cType : {CType::Unsigned, CType::Signed}) {
                    if (cType == CType::Signed &&
                        (format != MemoryFormat::C || word.code != WordCode::TwosComplement)) {
                        continue;
                    }
                    SCOPED_TRACE(std::string(MemoryFormatName(format)) + " " +
                                 std::string(RadixName(radix)) + " " + DescribeWords(word));
                    MemoryLayout layout;
                    layout.format = format;
                    layout.word = word;
                    layout.radix = radix;
                    layout.cType = cType;
                    layout.byteOrder = ByteOrder::Big;
                    layout.arrayName = ArrayNameFor(format, "taps.dat");
                    const std::string path = folder.file("words");
                    WriteWordFile(path, layout, written, values);
                    EXPECT_EQ(ReadWordFile(path, format, {word, ByteOrder::Big}), written);
                }
            }
        }
    }
}

// No words written, in every readable format (the writers' files without
// an array among them), read back as no words.
TEST(WordFiles, NoWordsReadBackAsNone) {
    testing::TempFolder folder;
    for (int f = 0; f <= static_cast<int>(MemoryFormat::Values); ++f) {
        const auto format = static_cast<MemoryFormat>(f);
        if (!IsReadableFormat(format)) continue;
        SCOPED_TRACE(MemoryFormatName(format));
        MemoryLayout layout;
        layout.format = format;
        layout.arrayName = ArrayNameFor(format, "taps.dat");
        const std::string path = folder.file("words");
        WriteWordFile(path, layout, std::vector<std::uint64_t>{});
        EXPECT_EQ(ReadWordFile(path, format, {}), std::vector<std::uint64_t>{});
    }
}

// A NaN among the values a grid or table shows is refused, as encoding
// refuses one, before anything is written.
TEST(WordFiles, ANaNAmongTheShownValuesIsRefused) {
    testing::TempFolder folder;
    const std::string path = folder.write("words", "as it was\n");
    for (const MemoryFormat format : {MemoryFormat::Table, MemoryFormat::Grid}) {
        SCOPED_TRACE(MemoryFormatName(format));
        MemoryLayout layout;
        layout.format = format;
        try {
            WriteWordFile(path, layout, std::vector<std::uint64_t>{0x4000, 0, 1},
                          std::vector<double>{0.5, 0.0, std::nan("")});
            ADD_FAILURE() << "no error";
        } catch (const NotANumberError& e) {
            EXPECT_EQ(e.index(), 2u);
        }
        EXPECT_EQ(testing::ReadBytes(path), "as it was\n");
    }
}

}  // namespace
}  // namespace veltral
