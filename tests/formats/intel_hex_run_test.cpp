// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Runs of an Intel HEX file's words written apart and joined in order give
// the writer's file, wherever the runs are cut: inside records, across a
// word's bytes, at a 64 KiB block's first record, and around empty runs.
#include "formats/intel_hex_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "formats/memory_formats.h"

namespace veltral {
namespace {

MemoryLayout IhexLayout(int bits, ByteOrder order, LineEnd eol) {
    MemoryLayout layout;
    layout.format = MemoryFormat::Ihex;
    layout.word = WordFormat{bits, bits - 1, WordCode::TwosComplement};
    layout.byteOrder = order;
    layout.eol = eol;
    return layout;
}

std::vector<std::uint64_t> Words(std::size_t count, int bits) {
    std::mt19937_64 random(5);
    const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    std::vector<std::uint64_t> words(count);
    for (std::uint64_t& word : words) word = random() & mask;
    return words;
}

// The file as the writer writes it, a word at a time.
std::string Written(const MemoryLayout& layout, const std::vector<std::uint64_t>& words) {
    const auto writer = MakeMemoryFileWriter(layout);
    std::string text;
    writer->begin(text, words.size());
    for (std::size_t i = 0; i < words.size(); ++i) writer->append(text, i + 1, 0.0, words[i]);
    writer->finish(text);
    return text;
}

// The file from runs of the words cut before each index of `cuts`, each
// written alone and joined as the engine delivers them: the head once it
// is whole or the run has ended, the run's text, then its tail.
std::string Joined(const MemoryLayout& layout, const std::vector<std::uint64_t>& words,
                   std::vector<std::size_t> cuts) {
    const auto writer = MakeMemoryFileWriter(layout);
    const IntelHexLayout& records = *writer->intelHexLayout();
    std::string text;
    writer->begin(text, words.size());
    cuts.push_back(words.size());
    IntelHexRun file(records, 0);
    std::size_t first = 0;
    for (const std::size_t cut : cuts) {
        IntelHexRun run(records, first * static_cast<std::size_t>(records.wordBytes()));
        std::string own(IntelHexRun::kWordTextMax * (cut - first) + 1, '\0');
        char* at = own.data();
        for (std::size_t i = first; i < cut; ++i) at = run.put(at, words[i]);
        own.resize(static_cast<std::size_t>(at - own.data()));
        char seam[IntelHexLayout::kDataTextMax];
        text.append(seam, static_cast<std::size_t>(file.joinHead(seam, run) - seam));
        text += own;
        file.joinTail(run);
        EXPECT_EQ(file.address(), run.address());
        first = cut;
    }
    char last[IntelHexLayout::kDataTextMax];
    text.append(last, static_cast<std::size_t>(file.finish(last) - last));
    writer->finish(text);
    return text;
}

TEST(IntelHexRun, RunsJoinedInOrderGiveTheWritersFile) {
    struct Case {
        const char* name;
        int bits;
        ByteOrder order;
        LineEnd eol;
        std::size_t words;
        std::size_t around;  // the cuts are tried near this index
    };
    const Case cases[] = {
        {"16-bit words", 16, ByteOrder::Little, LineEnd::Lf, 100, 40},
        {"3-byte words across records", 24, ByteOrder::Big, LineEnd::CrLf, 100, 37},
        {"8-byte words", 64, ByteOrder::Little, LineEnd::Lf, 60, 20},
        {"bytes past the first 64 KiB block", 8, ByteOrder::Little, LineEnd::CrLf, 65600, 65536},
        {"3-byte words past the first 64 KiB block", 24, ByteOrder::Little, LineEnd::Lf, 21900,
         21845},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryLayout layout = IhexLayout(c.bits, c.order, c.eol);
        const std::vector<std::uint64_t> words = Words(c.words, c.bits);
        const std::string expected = Written(layout, words);
        ASSERT_EQ(Joined(layout, words, {}), expected);
        // Every pair of cuts near `around`, equal ones making an empty run.
        for (std::size_t a = c.around - 18; a <= c.around + 18; ++a) {
            for (std::size_t b = a; b <= c.around + 18; b += 3) {
                SCOPED_TRACE("cut before " + std::to_string(a) + " and " + std::to_string(b));
                ASSERT_EQ(Joined(layout, words, {a, b}), expected);
            }
        }
        // Runs of a few words each, empty ones among them.
        std::mt19937 random(3);
        std::vector<std::size_t> cuts;
        for (std::size_t at = 0; at <= words.size(); at += random() % 7) cuts.push_back(at);
        EXPECT_EQ(Joined(layout, words, cuts), expected);
    }
}

}  // namespace
}  // namespace veltral
