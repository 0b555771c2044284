// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The decoding engine on files of words on lines against a plain
// one-word-at-a-time decoding by the file reader, on a table of inputs, for
// every way of spreading the work: threads, chunk sizes down to a few bytes
// (so that words, comments and CR LF pairs straddle chunk ends), and reads
// of a file or of a pipe's small pieces. Every run must give the same texts,
// words and error, with the error's line in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "captured_output.h"
#include "engine/word_decoding.h"
#include "files/input_file.h"
#include "formats/word_lines.h"
#include "formats/word_reader.h"
#include "piece_source.h"
#include "same_text.h"
#include "temp_folder.h"
#include "words/word_value.h"
#include "work_spreads.h"
#include "writer_layouts.h"

namespace veltral {
namespace {

using testing::Layout;
using testing::PieceSource;

// Everything a decoding handed on, and how it ended.
struct Outcome : testing::CapturedOutput {
    std::string error;  // "LINE: MESSAGE", "" when it succeeded
    std::uint64_t count = 0;

    bool operator==(const Outcome&) const = default;
};

std::string ErrorText(const WordFileError& error) {
    return std::to_string(error.line()) + ": " + error.what();
}

// The engine's outcome; `piece` 0 reads as a file does, otherwise as a
// pipe that brings at most `piece` bytes at a time.
Outcome Engine(const std::string& input, MemoryFormat format, const WordDecoding& decoding,
               int threads, std::size_t chunkBytes, std::size_t piece) {
    Outcome outcome;
    outcome.texts.resize(decoding.writer != nullptr ? 1 : decoding.lines.size());
    PieceSource source(input, piece);
    testing::CapturingSink capture(outcome);
    try {
        outcome.count = DecodeWordText(source, format, decoding.word, decoding, capture,
                                       EngineOptions{threads, chunkBytes}, piece == 0);
    } catch (const WordFileError& error) {
        outcome.error = ErrorText(error);
    }
    return outcome;
}

// The engine's outcome on `input` in a file, read as the command line reads
// a file opened by name: the chunks after the first may be read at their
// places.
Outcome EngineOnFile(const std::string& input, MemoryFormat format, const WordDecoding& decoding,
                     int threads, std::size_t chunkBytes) {
    Outcome outcome;
    outcome.texts.resize(decoding.writer != nullptr ? 1 : decoding.lines.size());
    testing::TempFolder folder;
    InputFile file(folder.write("words", input));
    testing::CapturingSink capture(outcome);
    try {
        outcome.count = DecodeWordText(file, format, decoding.word, decoding, capture,
                                       EngineOptions{threads, chunkBytes}, true, &file);
    } catch (const WordFileError& error) {
        outcome.error = ErrorText(error);
    }
    return outcome;
}

// The same, one word at a time: the file reader and each line format's
// AppendWordLine.
Outcome Plain(const std::string& input, MemoryFormat format, const WordDecoding& decoding) {
    Outcome outcome;
    outcome.texts.resize(decoding.lines.size());
    testing::TempFolder folder;
    InputFile file(folder.write("words", input));
    const std::unique_ptr<WordReader> reader =
        MakeWordReader(format, file.fd(), "words",
                       WordReadOptions{decoding.word, ByteOrder::Little, decoding.valueFields});
    try {
        std::uint64_t word = 0;
        while (reader->next(word)) {
            ++outcome.count;
            const double value = WordValue(word, decoding.word);
            for (std::size_t i = 0; i < decoding.lines.size(); ++i) {
                const MemoryLayout& layout = decoding.lines[i];
                AppendWordLine(outcome.texts[i], layout.format, outcome.count, value, word,
                               layout.word, layout.eol);
            }
            if (decoding.words) {
                outcome.words.push_back(word);
                outcome.values.push_back(decoding.values ? value : 0.0);
            }
        }
    } catch (const WordFileError& error) {
        outcome.error = ErrorText(error);
        outcome.count = 0;  // the engine tells no count with its error
    }
    return outcome;
}

struct Input {
    const char* name;
    MemoryFormat format;
    std::string text;
    int valueFields = 1;  // table: 2 for the lines of packed pairs
};

// `count` lines of words of `format`, each by `write`, with varied line ends.
template <typename Write>
std::string Lines(int count, Write&& write) {
    std::mt19937_64 random(11);
    const char* ends[] = {"\r\n", "\n", "\r\n\r\n", " \n", "\t\r\n"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += write(static_cast<std::uint16_t>(random()));
        text += ends[random() % 5];
    }
    return text;
}

std::string Hex(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", word);
    return text;
}

std::string Bin(std::uint16_t word) {
    std::string text;
    for (int bit = 15; bit >= 0; --bit) text += (word >> bit) & 1 ? '1' : '0';
    return text;
}

// The level of the window's word, "-0" for 0x8000 included.
std::string LevelText(std::uint16_t word) {
    return (word & 0x8000 ? "-" : "") + std::to_string(word & 0x7FFF);
}

std::string TableLine(std::uint16_t word) {
    return std::to_string(WordValue(word, WordFormat{})) + "    " + Hex(word) + "    " + Bin(word);
}

// The line of a pair of 8-bit words packed in a 16-bit one: I, Q, the word.
std::string PairTableLine(std::uint16_t word) {
    const WordFormat element{8, 7, WordCode::TwosComplement};
    return std::to_string(WordValue(word >> 8, element)) + "    " +
           std::to_string(WordValue(word & 0xFF, element)) + "    " + Hex(word) + "    " +
           Bin(word);
}

std::vector<Input> Inputs() {
    const std::string hexLines = Lines(600, Hex);
    const std::string zeros1024(1020, '0');  // with "4000": the longest token that is a word
    return {
        {"empty", MemoryFormat::Hex, ""},
        {"white space only", MemoryFormat::Memh, " \r\n\t\n\v\f"},
        {"hex lines", MemoryFormat::Hex, hexLines},
        {"hex without a last line end", MemoryFormat::Hex, "0x4000\r\n0xC000"},
        {"memh on one line", MemoryFormat::Memh, "4000 c000\t7FFF 0001  8001"},
        {"line comments", MemoryFormat::Memh,
         "// 16-bit words\n4000 // half\n// /* no block here\nC000\r\n//\n7fff // end"},
        {"block comments over lines", MemoryFormat::Hex,
         "0x4000 /* a\n b\r\n c ** / */ 0xC000\n/**/1 /***/ /*/ still */ 2\n/* open \n 3\n"},
        {"comments between every word", MemoryFormat::Memh,
         Lines(200, [](std::uint16_t w) { return Hex(w).substr(2) + " /* " + Hex(w) + " */"; })},
        {"a token of 1024 bytes and one of 1025", MemoryFormat::Memh,
         "1\n" + zeros1024 + "4000\n2\n0" + zeros1024 + "4000\n3\n"},
        {"a bad word late", MemoryFormat::Hex, hexLines + "\n\n0x1G\n0x4000\n"},
        {"a bad word in a comment's line", MemoryFormat::Hex, "// 1\n/* 2\n*/ 0x10000 // 3\n"},
        {"a slash after a word", MemoryFormat::Memh, "4000\n4000//x\n"},
        {"a slash alone at the end", MemoryFormat::Memh, "4000\n/"},
        {"a byte-order mark", MemoryFormat::Hex,
         "\xEF\xBB\xBF"
         "0x4000\n"},
        {"bin lines", MemoryFormat::Bin, Lines(300, Bin)},
        {"memb with prefixes and comments", MemoryFormat::Memb,
         "0b0100000000000000 /* x */ 1100000000000000\n// y\n0B1\n"},
        {"a bad bin word", MemoryFormat::Memb, Lines(100, Bin) + "0100000000000002\n"},
        {"levels", MemoryFormat::Levels, Lines(300, LevelText)},
        {"levels with signs, leading zeros and comments", MemoryFormat::Levels,
         "+16384 /* half */ -000016384\n// -0 is the sign alone\n-0 0 32767\n"},
        {"a level beyond the word late", MemoryFormat::Levels,
         Lines(200, LevelText) + "\n-32768\n1\n"},
        {"a level that is no number", MemoryFormat::Levels, Lines(20, LevelText) + "1.5\n"},
        {"table lines", MemoryFormat::Table, Lines(300, TableLine)},
        {"table without a last line end", MemoryFormat::Table, TableLine(0x4000)},
        {"table lines that disagree", MemoryFormat::Table,
         Lines(50, TableLine) + "0.5    0x4000    0100000000000001\n"},
        {"table line without its binary word", MemoryFormat::Table,
         Lines(50, TableLine) + "\n0.5    0x4000   \r\n"},
        {"table line with more", MemoryFormat::Table,
         Lines(50, TableLine) + TableLine(1) + " more\n"},
        {"table line cut short at the end", MemoryFormat::Table, Lines(50, TableLine) + "0.5 "},
        {"a block comment that does not end", MemoryFormat::Memh,
         "4000\n/* a\n" + Lines(40, Hex) + "\n 7 */ 1 /* b\n" + Lines(40, Hex)},
        {"a control byte in a comment", MemoryFormat::Hex, hexLines + "// \x01\n"},
        {"a run of letters longer than a token", MemoryFormat::Memb,
         Lines(30, Bin) + std::string(3000, 'G') + "\n"},
        {"a table value longer than a token", MemoryFormat::Table,
         Lines(30, TableLine) + std::string(3000, '5') + " 0x4000 0100000000000000\n"},
        {"a table value longer than a token, a control byte in it", MemoryFormat::Table,
         Lines(30, TableLine) + "0.\x7F" + std::string(3000, '\xFF') + " 0x4000 0\n"},
        {"table lines of pairs", MemoryFormat::Table, Lines(300, PairTableLine), 2},
        {"table of pairs without a last line end", MemoryFormat::Table, PairTableLine(0x4080), 2},
        {"table line of one value among pairs", MemoryFormat::Table,
         Lines(50, PairTableLine) + TableLine(0x4000) + "\n" + Lines(5, PairTableLine), 2},
        {"table line of pairs ending after I", MemoryFormat::Table,
         Lines(50, PairTableLine) + "0.5   \r\n", 2},
        {"table of pairs cut short after Q", MemoryFormat::Table,
         Lines(50, PairTableLine) + "0.5  -0.25 ", 2},
        {"table line of pairs, a control byte in Q", MemoryFormat::Table,
         Lines(30, PairTableLine) + "0.5 -\x01 0x4080 0100000010000000\n", 2},
    };
}

struct Case {
    const char* name;
    WordDecoding decoding;
};

std::vector<Case> Cases() {
    const WordFormat w16{};
    std::vector<Case> cases;
    const auto add = [&](const char* name, auto&& set) {
        Case c{name, WordDecoding{}};
        set(c.decoding);
        cases.push_back(c);
    };
    add("hex", [&](WordDecoding& d) { d.lines = {Layout(MemoryFormat::Hex, w16)}; });
    add("grid and table", [&](WordDecoding& d) {
        d.lines = {Layout(MemoryFormat::Grid, w16, LineEnd::Lf), Layout(MemoryFormat::Table, w16)};
    });
    add("values and bin", [&](WordDecoding& d) {
        d.lines = {Layout(MemoryFormat::Values, w16), Layout(MemoryFormat::Bin, w16, LineEnd::Lf)};
    });
    add("words and values", [&](WordDecoding& d) { d.words = d.values = true; });
    add("levels and memh", [&](WordDecoding& d) {
        d.lines = {Layout(MemoryFormat::Levels, w16), Layout(MemoryFormat::Memh, w16)};
    });
    return cases;
}

TEST(DecodeWordText, TheSameResultsHoweverTheWorkIsSpread) {
    const std::vector<Input> inputs = Inputs();
    for (const Case& c : Cases()) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(std::string(c.name) + " of " + input.name);
            WordDecoding decoding = c.decoding;
            decoding.valueFields = input.valueFields;
            const Outcome plain = Plain(input.text, input.format, decoding);
            testing::ForEverySpread([&](int threads, std::size_t chunk, std::size_t piece) {
                const Outcome engine =
                    Engine(input.text, input.format, decoding, threads, chunk, piece);
                EXPECT_EQ(engine.error, plain.error);
                EXPECT_TRUE(engine == plain) << "the texts or words differ";
            });
        }
    }
}

// A table in a file whose chunks after the first are read by the workers
// at their places: the same as the plain reading, for the tables above
// and for ones of many chunks with faults far on, a byte-order mark, blanks
// longer than the bytes looked at to place a chunk, in chunks smaller and
// larger than those bytes; with rows (grid) and without.
TEST(DecodeWordText, ATablesChunksReadAtTheirPlacesGiveTheSameResults) {
    std::vector<Input> inputs;
    for (const Input& input : Inputs()) {
        if (input.format == MemoryFormat::Table) inputs.push_back(input);
    }
    const std::string lines = Lines(2000, TableLine);
    inputs.push_back({"many table lines", MemoryFormat::Table, lines});
    inputs.push_back(
        {"many table lines, a byte-order mark", MemoryFormat::Table, "\xEF\xBB\xBF" + lines});
    inputs.push_back({"many table lines after a long run of blanks", MemoryFormat::Table,
                      std::string(9000, ' ') + lines});
    inputs.push_back({"many table lines, one that disagrees far on", MemoryFormat::Table,
                      lines + "0.5    0x4000    0100000000000001\n" + lines});
    inputs.push_back({"many table lines, a control byte far on", MemoryFormat::Table,
                      lines + "0.5\x01    0x4000    0100000000000000\n" + lines});
    inputs.push_back({"many table lines, one of lower-case hex", MemoryFormat::Table,
                      lines + "0.5    0xc000    1100000000000000\n" + lines});
    std::vector<Case> cases;
    for (const Case& c : Cases()) {
        const std::string name = c.name;
        if (name == "grid and table" || name == "words and values") cases.push_back(c);
    }
#if defined(VELTRAL_FEW_SPREADS)
    const int threadCounts[] = {8};
    const std::size_t chunks[] = {4103};
#elif defined(VELTRAL_SHORT_SPREADS)
    const int threadCounts[] = {8};
    const std::size_t chunks[] = {64, 4103};
#else
    const int threadCounts[] = {2, 8};
    const std::size_t chunks[] = {64, 4103, 9000};
#endif
    for (const Case& c : cases) {
        for (const Input& input : inputs) {
            WordDecoding decoding = c.decoding;
            decoding.valueFields = input.valueFields;
            const Outcome plain = Plain(input.text, input.format, decoding);
            for (const int threads : threadCounts) {
                for (const std::size_t chunk : chunks) {
                    SCOPED_TRACE(std::string(c.name) + " of " + input.name + ", " +
                                 std::to_string(threads) + " threads, chunks of " +
                                 std::to_string(chunk));
                    const Outcome engine =
                        EngineOnFile(input.text, input.format, decoding, threads, chunk);
                    EXPECT_EQ(engine.error, plain.error);
                    EXPECT_TRUE(engine == plain) << "the texts or words differ";
                }
            }
        }
    }
}

// The memory files whose words' text is written apart from their writers,
// decoded from words on lines: what the workers write between the writer's
// beginning and end is what its append()s make of the words one after
// another, however the work is spread; after a fault, the text of the
// words before it. One layout of each way the workers write (the writers'
// texts themselves are the conversion's tests): by the row, with and
// without the count in the header, and Intel HEX's runs within and across
// records.
TEST(DecodeWordText, AWritersWordsAreItsAppendsHoweverTheWorkIsSpread) {
    const std::vector<Input> inputs = Inputs();
    for (const MemoryLayout& layout : testing::WriterLayouts()) {
        const bool hexDigits = layout.radix == Radix::Hex && layout.eol == LineEnd::Lf;
        if (!(layout.format == MemoryFormat::Mif && hexDigits) &&
            !(layout.format == MemoryFormat::Coe && hexDigits) &&
            !(layout.format == MemoryFormat::Ihex && layout.word.bytes() <= 3)) {
            continue;
        }
        for (const Input& input : inputs) {
            SCOPED_TRACE(std::string(MemoryFormatName(layout.format)) + " of " + input.name);
            WordDecoding plainWords;
            plainWords.word = layout.word;
            plainWords.words = true;
            plainWords.valueFields = input.valueFields;
            const Outcome plain = Plain(input.text, input.format, plainWords);
            const bool ended = plain.error.empty();
            const std::string expected = testing::AppendedFile(layout, plain.words, ended);
            testing::ForEverySpread([&](int threads, std::size_t chunk, std::size_t piece) {
                std::string error;
                const std::string written = testing::WriterFile(
                    layout, plain.words.size(), ended,
                    [&](MemoryFileWriter& writer, std::string& text) {
                        WordDecoding decoding;
                        decoding.word = layout.word;
                        decoding.writer = &writer;
                        decoding.valueFields = input.valueFields;
                        const Outcome engine =
                            Engine(input.text, input.format, decoding, threads, chunk, piece);
                        error = engine.error;
                        text += engine.texts[0];
                    });
                EXPECT_EQ(error, plain.error);
                EXPECT_TRUE(testing::SameText(written, expected));
            });
        }
    }
}

// Chunks whose output outgrows what a chunk may hold are handed on in parts:
// grid lines of 64-bit words from two-byte lines, and words beyond the
// words' cap.
TEST(DecodeWordText, ChunksOfLargeOutputAreHandedOnInParts) {
    std::string ones;
    for (int i = 0; i < 200000; ++i) ones += i % 3 == 0 ? "1 " : "0\n";
    ones += "x";
    WordDecoding grid;
    grid.word = {64, 40, WordCode::TwosComplement};
    grid.lines = {Layout(MemoryFormat::Grid, grid.word), Layout(MemoryFormat::Memb, grid.word)};
    WordDecoding words;
    words.words = true;
    for (const WordDecoding& decoding : {grid, words}) {
        const Outcome plain = Plain(ones, MemoryFormat::Memb, decoding);
        const auto lines = std::count(ones.begin(), ones.end(), '\n') + 1;
        ASSERT_EQ(plain.error, std::to_string(lines) + ": 'x' is not a " +
                                   std::to_string(decoding.word.bits) + "-bit word");
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const Outcome engine = Engine(ones, MemoryFormat::Memb, decoding, threads,
                                          EngineOptions::kDefaultChunkBytes, 0);
            EXPECT_EQ(engine.error, plain.error);
            EXPECT_TRUE(engine == plain) << "the texts or words differ";
        }
    }
}

// Endless text that no file holds stops the decoding within a few chunks
// of the fault, on one thread and on several, from a file and a stream.
TEST(DecodeWordText, StopsOnEndlessTextNoFileHolds) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    struct Row {
        MemoryFormat format;
        std::string head;
        char fill;
        std::string error;
    };
    const Row rows[] = {
        {MemoryFormat::Hex, "0x4000\n", '\0', "2: '\\x00\\x00"},
        {MemoryFormat::Memh, "", 'G', "1: 'GGG"},
        {MemoryFormat::Bin, "\n\n", '1', "3: '111"},
        {MemoryFormat::Memb, "/* ", '\0', "1: '\\x00' is not a text character"},
        {MemoryFormat::Table, "0.5 ", 'G', "1: 'GGG"},
    };
    WordDecoding decoding;
    decoding.lines = {Layout(MemoryFormat::Hex, WordFormat{})};
    for (const Row& row : rows) {
        for (const int threads : {1, 8}) {
            for (const bool file : {true, false}) {
                SCOPED_TRACE(row.head + " on " + std::to_string(threads) + " threads, " +
                             (file ? "a file" : "a stream"));
                testing::RepeatedSource source(row.head, row.fill, std::uint64_t{1} << 40);
                Outcome outcome;
                outcome.texts.resize(1);
                testing::CapturingSink capture(outcome);
                try {
                    DecodeWordText(source, row.format, decoding.word, decoding, capture,
                                   EngineOptions{threads, EngineOptions::kDefaultChunkBytes}, file);
                    ADD_FAILURE() << "no error";
                } catch (const WordFileError& error) {
                    EXPECT_EQ(ErrorText(error).rfind(row.error, 0), 0u) << ErrorText(error);
                }
                EXPECT_LT(source.taken(), 64 * kMiB);
            }
        }
    }
}

}  // namespace
}  // namespace veltral
