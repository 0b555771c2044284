// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The conversion engine against a plain one-sample-at-a-time conversion by
// TokenReader, on a table of inputs, for every way of spreading the work:
// threads, chunk sizes down to a few bytes (so that tokens and CR LF pairs
// straddle chunk ends), and reads of a file or of a pipe's small pieces.
// Every run must give the same texts, words, report and error.
#include "engine/sample_conversion.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "captured_output.h"
#include "engine/sample_errors.h"
#include "files/sample_reader.h"
#include "formats/word_lines.h"
#include "piece_source.h"
#include "same_text.h"
#include "work_spreads.h"
#include "writer_layouts.h"

namespace veltral {
namespace {

using testing::Layout;
using testing::PieceSource;

// Everything a conversion handed on, and how it ended.
struct Outcome : testing::CapturedOutput {
    std::string error;   // "" when it succeeded
    std::string report;  // the report's text, when asked for
    std::string choice;  // the fraction chooser's figures, when asked for
    std::string overflows;  // how many overflowed, and the first lines
    std::uint64_t samples = 0;

    bool operator==(const Outcome&) const = default;
};

std::string ErrorText(const std::exception& error, std::size_t line) {
    return std::to_string(line) + ": " + error.what();
}

std::string TallyText(const OverflowTally& tally) {
    std::string text = std::to_string(tally.count());
    text += " at";
    for (const std::size_t line : tally.lines()) text += " " + std::to_string(line);
    return text;
}

std::string ChoiceText(const FractionChooser& chooser) {
    return std::to_string(chooser.largestMagnitude()) + " at " +
           std::to_string(chooser.largestMagnitudeLine());
}

// The engine's outcome; `piece` 0 reads as a file does, otherwise as a
// pipe that brings at most `piece` bytes at a time.
Outcome Engine(const std::string& input, SampleConversion conversion, int threads,
               std::size_t chunkBytes, std::size_t piece) {
    Outcome outcome;
    outcome.texts.resize(conversion.lines.size());
    PieceSource source(input, piece);
    conversion.fillChunks = piece == 0;
    testing::CapturingSink capture(outcome);
    try {
        const ConversionResult result =
            ConvertSamples(source, conversion, capture, EngineOptions{threads, chunkBytes});
        outcome.samples = result.samples;
        outcome.overflows = TallyText(result.overflows);
        if (result.report) outcome.report = result.report->text();
        if (result.fractionChooser) outcome.choice = ChoiceText(*result.fractionChooser);
    } catch (const TokenError& error) {
        outcome.error = "token " + ErrorText(error, error.line());
    } catch (const SampleRangeError& error) {
        outcome.error = "range " + ErrorText(error, error.line());
    }
    return outcome;
}

// The same, one sample at a time: TokenReader, the quantizer, the report,
// the tally of those that overflowed and each line format's AppendWordLine.
Outcome Plain(const std::string& input, const SampleConversion& conversion) {
    Outcome outcome;
    outcome.texts.resize(conversion.lines.size());
    PieceSource source(input);
    TokenReader reader(source, conversion.separator);
    const Quantizer quantize(conversion.word, conversion.mode, conversion.overflow);
    std::optional<QuantizationReport> report;
    if (conversion.report) report.emplace(conversion.word, conversion.mode, conversion.overflow);
    FractionChooser chooser;
    OverflowTally overflows;
    std::uint64_t row = 0;
    try {
        double value = 0.0;
        while (reader.next(value)) {
            ++row;
            if (conversion.chooseFraction) {
                chooser.add(value, reader.line());
                continue;
            }
            const QuantizedValue q = quantize(value);
            if (q.overflowed && conversion.overflow == OverflowMode::Error) {
                throw SampleRangeError(reader.token(), conversion.word, reader.line());
            }
            if (report) report->add(value, q, reader.line(), reader.token());
            if (q.overflowed) overflows.add(reader.line());
            for (std::size_t i = 0; i < conversion.lines.size(); ++i) {
                const MemoryLayout& layout = conversion.lines[i];
                AppendWordLine(outcome.texts[i], layout.format, row, value, q.word, layout.word,
                               layout.eol);
            }
            if (conversion.words) {
                outcome.words.push_back(q.word);
                outcome.values.push_back(conversion.values ? value : 0.0);
            }
        }
        outcome.samples = row;
        outcome.overflows = TallyText(overflows);
        if (report) outcome.report = report->text();
        if (conversion.chooseFraction) outcome.choice = ChoiceText(chooser);
    } catch (const TokenError& error) {
        outcome.error = "token " + ErrorText(error, error.line());
    } catch (const SampleRangeError& error) {
        outcome.error = "range " + ErrorText(error, error.line());
    }
    return outcome;
}

struct Input {
    const char* name;
    std::string text;
};

std::vector<Input> Inputs() {
    std::string many;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> values(-1.2, 1.2);
    const char* separators[] = {"\r\n", "\n", " ", "\t", "\r\n\r\n", "  \n"};
    for (int i = 0; i < 800; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(random() % 17),
                      values(random));
        many += text;
        many += separators[random() % 6];
    }
    const std::string digits300(300, '3');
    return {
        {"empty", ""},
        {"white space only", " \r\n\t\n\v\f"},
        {"CR LF lines", "0.5\r\n-0.25\r\n0.125\r\n"},
        {"CR only", "0.5\r-0.25\r0.125"},
        {"one line", "0.5 -0.25\t0.125  1e-3"},
        {"rare forms", ".5 5. +1 1e 2.5E+1 . -0 0e5 1e-400 -.5e-3 0.000030517578125 +.5e"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "0.5\n0.25\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF"},
        {"end of text",
         "0.5\n0.25\x1A"
         "0.125 bad"},
        {"long tokens", "0." + digits300 + "\n1\n-" + digits300 + "e-300\n." + digits300 + "5"},
        {"beyond the range", "0.5\n5\n-3\n1e300\n-1e300\n0.99999999\n-0.99999999\n"},
        {"a bad token", "0.5\n0.25\nabc\n0.1\n"},
        {"a bad first token", "x 0.5"},
        {"a bad last token", "0.5\n0.25\n1.5x"},
        {"a bad long token", "0.5\n\n" + digits300 + "x\n1\n"},
        {"beyond a double", "0.5\r\n1e400\r\n"},
        {"a NUL byte", std::string("0.5\n0.5\0\n", 9)},
        {"many", many},
        {"DEC texts next to their rounding",
         "0.8347008650875495\n-0.999999999999999500\n0.9999999999999994 .000099999999999999949\n"
         "0.1\n-0.10000000000000000\n0.12345678901234567\n+0.5\n-0.00000001\n0.000000001\n"
         "-.4957084611099395\r\n0.000012345678901234549\n"},
    };
}

struct Case {
    const char* name;
    SampleConversion conversion;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const auto add = [&](const char* name, auto&& set) {
        Case c{name, SampleConversion{}};
        set(c.conversion);
        cases.push_back(c);
    };
    add("hex, round", [](SampleConversion& c) { c.lines = {Layout(MemoryFormat::Hex)}; });
    add("hex, trunc", [](SampleConversion& c) {
        c.mode = RoundingMode::Trunc;
        c.lines = {Layout(MemoryFormat::Hex, {}, LineEnd::Lf)};
    });
    add("grid",
        [](SampleConversion& c) { c.lines = {Layout(MemoryFormat::Grid, {}, LineEnd::Lf)}; });
    add("the three result files", [](SampleConversion& c) {
        c.mode = RoundingMode::Trunc;
        c.lines = {Layout(MemoryFormat::Hex), Layout(MemoryFormat::Bin),
                   Layout(MemoryFormat::Table)};
    });
    add("24-bit two's complement, convergent, wrapped, with the report", [](SampleConversion& c) {
        c.word = {24, 20, WordCode::TwosComplement};
        c.mode = RoundingMode::Convergent;
        c.overflow = OverflowMode::Wrap;
        c.report = true;
        c.lines = {Layout(MemoryFormat::Grid, c.word), Layout(MemoryFormat::Memh, c.word)};
    });
    add("the report of the window's word", [](SampleConversion& c) {
        c.report = true;
        c.lines = {Layout(MemoryFormat::Values)};
    });
    add("overflow is an error", [](SampleConversion& c) {
        c.overflow = OverflowMode::Error;
        c.lines = {Layout(MemoryFormat::Hex)};
    });
    add("words", [](SampleConversion& c) {
        c.word = {64, 40, WordCode::SignMagnitude};
        c.words = true;
    });
    add("words and values", [](SampleConversion& c) {
        c.mode = RoundingMode::Floor;
        c.words = c.values = true;
    });
    add("the fraction's choice", [](SampleConversion& c) { c.chooseFraction = true; });
    return cases;
}

TEST(ConvertSamples, TheSameResultsHoweverTheWorkIsSpread) {
    const std::vector<Input> inputs = Inputs();
    for (const Case& c : Cases()) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(std::string(c.name) + " of " + input.name);
            const Outcome plain = Plain(input.text, c.conversion);
            testing::ForEverySpread([&](int threads, std::size_t chunk, std::size_t piece) {
                const Outcome engine = Engine(input.text, c.conversion, threads, chunk, piece);
                EXPECT_EQ(engine.error, plain.error);
                EXPECT_EQ(engine.report, plain.report);
                EXPECT_EQ(engine.choice, plain.choice);
                EXPECT_EQ(engine.overflows, plain.overflows);
                EXPECT_TRUE(engine == plain) << "the texts or words differ";
            });
        }
    }
}

// The memory files whose words' text is written apart from their writers,
// by each word's row or in Intel HEX's runs: what the workers write between
// the writer's beginning and end is what its append()s make of the words
// one after another, however the work is spread (rows, separators,
// addresses, the last word's terminator and the records that chunks share,
// all from the chunk's place); after a bad token, the text of the words
// before it.
TEST(ConvertSamples, AWritersWordsAreItsAppendsHoweverTheWorkIsSpread) {
    const std::vector<Input> inputs = Inputs();
    for (const MemoryLayout& layout : testing::WriterLayouts()) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(std::string(MemoryFormatName(layout.format)) + " of " + input.name);
            SampleConversion plainWords;
            plainWords.word = layout.word;
            plainWords.words = true;
            const Outcome plain = Plain(input.text, plainWords);
            const bool ended = plain.error.empty();
            const std::string expected = testing::AppendedFile(layout, plain.words, ended);
            testing::ForEverySpread([&](int threads, std::size_t chunk, std::size_t piece) {
                const std::string written =
                    testing::WriterFile(layout, plain.words.size(), ended,
                                        [&](MemoryFileWriter& writer, std::string& text) {
                                            ASSERT_TRUE(writer.writesApart());
                                            SampleConversion conversion;
                                            conversion.word = layout.word;
                                            conversion.writer = &writer;
                                            conversion.fillChunks = piece == 0;
                                            Outcome engine;
                                            engine.texts.resize(1);
                                            PieceSource source(input.text, piece);
                                            testing::CapturingSink capture(engine);
                                            try {
                                                ConvertSamples(source, conversion, capture,
                                                               EngineOptions{threads, chunk});
                                            } catch (const TokenError&) {
                                                // As far as the bad token, as the plain reading
                                                // stopped.
                                            }
                                            text += engine.texts[0];
                                        });
                EXPECT_TRUE(testing::SameText(written, expected));
            });
        }
    }
}

// Chunks whose output outgrows what a chunk may hold are handed on in parts:
// table lines of huge values (over 300 characters from 6 bytes), and words
// of one-byte tokens.
TEST(ConvertSamples, ChunksOfLargeOutputAreHandedOnInParts) {
    std::string huge;
    for (int i = 0; i < 12000; ++i) huge += i % 2 == 0 ? "1e300\n" : "-3e299\r\n";
    std::string ones;
    for (int i = 0; i < 150000; ++i) ones += i % 3 == 0 ? "1 " : "0\n";
    ones += "x";
    SampleConversion table;
    table.report = true;
    table.lines = {Layout(MemoryFormat::Table), Layout(MemoryFormat::Grid)};
    SampleConversion words;
    words.words = true;
    for (const auto& [input, conversion] : {std::pair{huge, table}, std::pair{ones, words}}) {
        const Outcome plain = Plain(input, conversion);
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const Outcome engine =
                Engine(input, conversion, threads, EngineOptions::kDefaultChunkBytes, 0);
            EXPECT_EQ(engine.error, plain.error);
            EXPECT_TRUE(engine == plain) << "the texts or words differ";
        }
    }
}

// Each fast emitter (one output of 16-bit words: four-digit hex, the table,
// the grid) against the general one, which a second output brings in, on
// chunks whose text fills the emitter's buffer several times over: where a
// full buffer stops it, the next part goes on with the next row and field.
TEST(ConvertSamples, EachFastEmitterWritesWhatTheGeneralOneWrites) {
    // Tokens of a byte or two, so that a chunk's text is many times the
    // chunk; rows of one to six digits; a long token in the middle.
    const char* const tokens[] = {"0", "1", ".5", "-1", "3", ".1", "-0", "2", "-.7", "1e-5"};
    std::string input;
    for (int i = 0; i < 600000; ++i) {
        input += i == 300001 ? "0." + std::string(300, '3') : tokens[i % 10];
        input += i % 7 == 0 ? "\r\n" : " ";
    }
    const WordFormat tc13{13, 12, WordCode::TwosComplement};
    const WordFormat tc16{16, 12, WordCode::TwosComplement};
    const struct {
        const char* name;
        MemoryLayout layout;
        RoundingMode mode;
    } emitters[] = {
        {"four-digit hex, the window's word", Layout(MemoryFormat::Hex), RoundingMode::Round},
        {"four-digit hex, 13-bit words", Layout(MemoryFormat::Hex, tc13, LineEnd::Lf),
         RoundingMode::Convergent},
        {"table, the window's word", Layout(MemoryFormat::Table), RoundingMode::Trunc},
        {"table, 16-bit words", Layout(MemoryFormat::Table, tc16, LineEnd::Lf),
         RoundingMode::Floor},
        {"grid, the window's word", Layout(MemoryFormat::Grid, {}, LineEnd::Lf),
         RoundingMode::Round},
        {"grid, 16-bit words", Layout(MemoryFormat::Grid, tc16), RoundingMode::HalfOdd},
    };
    for (const auto& emitter : emitters) {
        SCOPED_TRACE(emitter.name);
        SampleConversion fast;
        fast.word = emitter.layout.word;
        fast.mode = emitter.mode;
        fast.lines = {emitter.layout};
        SampleConversion general = fast;
        general.lines.push_back(emitter.layout);
#if defined(VELTRAL_SHORT_SPREADS) || defined(VELTRAL_FEW_SPREADS)
        const int threadCounts[] = {4};
#else
        const int threadCounts[] = {1, 4};
#endif
        for (const int threads : threadCounts) {
            for (const std::size_t chunk :
                 {EngineOptions::kDefaultChunkBytes, std::size_t{1} << 20}) {
                SCOPED_TRACE(std::to_string(threads) + " threads, chunks of " +
                             std::to_string(chunk));
                const Outcome one = Engine(input, fast, threads, chunk, 0);
                const Outcome two = Engine(input, general, threads, chunk, 0);
                ASSERT_EQ(one.error, "");
                EXPECT_EQ(one.samples, 600000u);
                EXPECT_TRUE(testing::SameText(one.texts[0], two.texts[0]));
                EXPECT_TRUE(testing::SameText(one.texts[0], two.texts[1]));
            }
        }
    }
}

// A sink that fails (a full disk) stops the run with its error, at once.
TEST(ConvertSamples, ASinkThatFailsStopsTheRun) {
    class Failing : public ConversionSink {
      public:
        void text(std::size_t, std::string_view) override {
            if (++calls_ == 3) throw std::runtime_error("disk full");
        }
        int calls() const { return calls_; }

      private:
        int calls_ = 0;
    };
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "0.25\n";
    SampleConversion conversion;
    conversion.lines = {Layout(MemoryFormat::Hex)};
    for (const int threads : {1, 8}) {
        PieceSource source(input);
        Failing sink;
        EXPECT_THROW(ConvertSamples(source, conversion, sink, EngineOptions{threads, 64}),
                     std::runtime_error);
        EXPECT_EQ(sink.calls(), 3);
    }
}

}  // namespace
}  // namespace veltral
