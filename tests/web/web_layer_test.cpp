// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page's layer over the core on real threads: a file loaded and written
// a piece at a time on several threads gives the same samples, lines,
// files, tallies and faults as on one, and the same as the engine's own
// conversion (ConvertSamples). The module's tests under node check the
// rest against veltral-convert; here the threads run side by side.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sample_conversion.h"
#include "files/sample_file.h"
#include "output_writing.h"
#include "sample_bytes.h"
#include "sample_loading.h"
#include "words/float_chars.h"

namespace veltral::web {
namespace {

// Samples in several layouts across more pieces than threads: several on a
// line, blank lines, CR LF, long digit strings, a few beyond the word.
std::string Samples(std::size_t count) {
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> values(-1.2, 1.2);
    std::string text;
    char number[40];
    for (std::size_t i = 0; i < count; ++i) {
        text.append(number, ToChars(number, number + sizeof number, values(random)).ptr);
        const std::size_t gap = random() % 8;
        text += gap == 0 ? "  " : gap == 1 ? "\r\n" : gap == 2 ? "\n\n" : "\n";
    }
    return text;
}

std::unique_ptr<SampleTable> Load(const std::string& text, int threads) {
    SampleLoading loading(std::make_shared<BytesInMemory>("s.dat", text), text.size(), threads);
    while (loading.step(std::size_t{3} << 20)) {
    }
    return loading.take();
}

struct Written {
    std::string text;
    std::string summary;
};

Written Write(const SampleTable& table, const MemoryLayout& layout, int threads) {
    OutputWriting writing(table, layout, threads);
    Written written;
    for (bool more = true; more;) {
        more = writing.step(std::size_t{1} << 20);
        written.text += writing.text();
    }
    written.summary = writing.overflowSummary();
    return written;
}

// The engine's file of `layout` for `text`, in one piece.
std::string Engine(const std::string& text, const MemoryLayout& layout) {
    class Sink : public ConversionSink {
      public:
        void text(std::size_t, std::string_view piece) override { out.append(piece); }
        std::string out;
    };
    BytesInMemory bytes("s.dat", text);
    SampleBytesSource source(bytes);
    SampleConversion conversion;
    conversion.word = layout.word;
    conversion.mode = layout.mode;
    conversion.overflow = layout.overflow;
    conversion.lines.push_back(layout);
    Sink sink;
    ConvertSamples(source, conversion, sink, EngineOptions{});
    return sink.out;
}

TEST(WebLayer, TheSameSamplesAndLinesOnAnyNumberOfThreads) {
    const std::string text = Samples(700000);  // about 13 MiB: pieces for every thread
    const std::unique_ptr<SampleTable> one = Load(text, 1);
    for (const int threads : {2, 4, 7}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::unique_ptr<SampleTable> many = Load(text, threads);
        ASSERT_EQ(many->count(), one->count());
        for (std::uint64_t i = 0; i < one->count(); ++i) {
            ASSERT_EQ(BitCast<std::uint64_t>(many->value(i)), BitCast<std::uint64_t>(one->value(i)))
                << i;
        }
        for (const std::uint64_t i : {std::uint64_t{0}, std::uint64_t{123456}, one->count() - 1}) {
            const SamplePlace a = one->place(i);
            const SamplePlace b = many->place(i);
            EXPECT_EQ(a.line, b.line) << i;
            EXPECT_EQ(a.token, b.token) << i;
        }
    }
}

TEST(WebLayer, FilesWrittenOnThreadsAreTheEnginesOwn) {
    const std::string text = Samples(300000);
    const std::unique_ptr<SampleTable> table = Load(text, 3);
    struct Case {
        MemoryFormat format;
        WordFormat word;
        RoundingMode mode;
        OverflowMode overflow;
        LineEnd eol;
    };
    const Case cases[] = {
        {MemoryFormat::Hex, {}, RoundingMode::Round, OverflowMode::Saturate, LineEnd::CrLf},
        {MemoryFormat::Table, {}, RoundingMode::Trunc, OverflowMode::Saturate, LineEnd::CrLf},
        {MemoryFormat::Grid,
         {18, 17, WordCode::TwosComplement},
         RoundingMode::Convergent,
         OverflowMode::Wrap,
         LineEnd::Lf},
        {MemoryFormat::Values,
         {12, 9, WordCode::Unsigned},
         RoundingMode::Floor,
         OverflowMode::Saturate,
         LineEnd::Lf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MemoryFormatName(c.format)));
        MemoryLayout layout;
        layout.format = c.format;
        layout.word = c.word;
        layout.mode = c.mode;
        layout.overflow = c.overflow;
        layout.eol = c.eol;
        const std::string engine = Engine(text, layout);
        const Written one = Write(*table, layout, 1);
        EXPECT_TRUE(one.text == engine);
        EXPECT_FALSE(one.summary.empty());  // samples beyond 1 overflow in every word here
        for (const int threads : {2, 5}) {
            const Written many = Write(*table, layout, threads);
            EXPECT_TRUE(many.text == engine) << threads << " threads";
            EXPECT_EQ(many.summary, one.summary) << threads << " threads";
        }
    }
}

TEST(WebLayer, TheFirstFaultInFileOrderWhateverTheThreads) {
    std::string text = Samples(200000);
    // A bad token in a later piece than another bad one would be reached by
    // its thread first: the earlier one is told.
    const std::size_t late = text.size() * 3 / 4;
    const std::size_t early = text.size() / 3;
    text.insert(text.find('\n', late) + 1, "bad-late\n");
    text.insert(text.find('\n', early) + 1, "bad-early\n");
    std::size_t expectedLine = 0;
    try {
        Load(text, 1);
        FAIL() << "no fault";
    } catch (const TokenError& e) {
        EXPECT_EQ(e.text(), "bad-early");
        expectedLine = e.line();
    }
    for (const int threads : {3, 8}) {
        try {
            Load(text, threads);
            FAIL() << "no fault on " << threads;
        } catch (const TokenError& e) {
            EXPECT_EQ(e.text(), "bad-early") << threads;
            EXPECT_EQ(e.line(), expectedLine) << threads;
        }
    }

    // Where overflow is an error, the first sample that does not fit.
    const std::unique_ptr<SampleTable> table = Load(Samples(200000), 1);
    MemoryLayout layout;
    layout.format = MemoryFormat::Hex;
    layout.overflow = OverflowMode::Error;
    std::string message;
    try {
        Write(*table, layout, 1);
    } catch (const std::range_error& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty());
    for (const int threads : {2, 6}) {
        try {
            Write(*table, layout, threads);
            ADD_FAILURE() << "no fault on " << threads;
        } catch (const std::range_error& e) {
            EXPECT_EQ(e.what(), message) << threads;
        }
    }
}

}  // namespace
}  // namespace veltral::web
