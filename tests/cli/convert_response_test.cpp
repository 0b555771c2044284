// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert --response N: the frequency response of the samples as
// FIR taps and of their words, a line for each of the N + 1 points, and its
// figures on standard error. Its agreement with scipy.signal.freqz is
// tested in Python (tests/python/test_response.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "convert_tool.h"

namespace veltral::testing {
namespace {

// The lines of `text`, each without its line feed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Two equal taps of 0.5, which every word holds exactly: |H(f)| = cos(pi f),
// 0 at f = 0.5.
TEST(ConvertResponse, LinesOfAKnownFilter) {
    TempFolder folder;
    const std::string taps = folder.write("pair.dat", "0.5\n0.5\n");
    const ProgramResult run = Convert({"--response", "16", taps}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 17u);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const std::string db = Fixed(20 * std::log10(std::cos(std::numbers::pi * k / 32)), 4);
        const std::string expected = Fixed(k / 32.0, 6) + "\t" + (db == "-0.0000" ? "0.0000" : db) +
                                     "\t" + (db == "-0.0000" ? "0.0000" : db) + "\t0.0000";
        EXPECT_EQ(lines[std::size_t(k)], expected);
    }
    EXPECT_EQ(lines[16], "0.500000\t-inf\t-inf\t0.0000");
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    // A response that falls to its null has no lobe below -20 dB.
    EXPECT_EQ(run.err,
              "veltral-convert: response: largest difference 0.0000 dB at f 0.000000; no "
              "stopband floor (no lobe below -20 dB)\n");
}

// Words of 3 bits (2 fraction bits) round 0.3 to 0.25 and 0.6 to 0.5: the
// quantized response is 5/6 of the values' at every point, -1.5836 dB.
TEST(ConvertResponse, QuantizedTapsAndTheFigures) {
    TempFolder folder;
    const std::string taps = folder.write("taps.dat", "0.3 0.6 0.3\n");
    const ProgramResult run = Convert({"--bits", "3", "--response", "32", taps}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 33u);
    // H = e^(-2 pi i f) (0.6 + 0.6 cos(2 pi f)): at f = 0 1.2, 1.0 quantized.
    EXPECT_EQ(lines[0], "0.000000\t" + Fixed(20 * std::log10(1.2), 4) + "\t0.0000\t" +
                            Fixed(20 * std::log10(1.0 / 1.2), 4));
    for (std::size_t k = 0; k < 32; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lines[k].substr(lines[k].rfind('\t') + 1), Fixed(20 * std::log10(5.0 / 6), 4));
    }
    EXPECT_EQ(lines[32], "0.500000\t-inf\t-inf\t0.0000");
    // Equal at every point but for the last bits: at any of them.
    const std::string largest = "veltral-convert: response: largest difference " +
                                Fixed(20 * std::log10(5.0 / 6), 4) + " dB at f 0.";
    EXPECT_EQ(run.err.rfind(largest, 0), 0u) << run.err;
    EXPECT_EQ(run.err.substr(run.err.find(';')), "; no stopband floor (no lobe below -20 dB)\n");
}

TEST(ConvertResponse, StopbandFloorOfALowpass) {
    TempFolder folder;
    // examples/lowpass-fir.dat in 8-bit words: lobes near -35 dB.
    const ProgramResult run = Convert(
        {"--bits", "8", "--response", "1024", VELTRAL_EXAMPLES_DIR "/lowpass-fir.dat"}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Lines(run.out).size(), 1025u);
    double floor = -1e9;
    std::string at;
    const std::vector<std::string> lines = Lines(run.out);
    std::vector<double> quantized;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string f, v, q;
        fields >> f >> v >> q;
        quantized.push_back(q == "-inf" ? -1e300 : std::stod(q));
    }
    // The highest point below -20 dB at least as high as its neighbours.
    for (std::size_t k = 0; k < quantized.size(); ++k) {
        const bool lobe = (k == 0 || quantized[k] >= quantized[k - 1]) &&
                          (k + 1 == quantized.size() || quantized[k] >= quantized[k + 1]);
        if (lobe && quantized[k] < -20 && quantized[k] > floor) {
            floor = quantized[k];
            at = lines[k].substr(0, lines[k].find('\t'));
        }
    }
    ASSERT_GT(floor, -60.0);
    EXPECT_NE(run.err.find("; stopband floor " + Fixed(floor, 4) + " dB at f " + at + "\n"),
              std::string::npos)
        << run.err;
}

TEST(ConvertResponse, OutputsAndStreams) {
    TempFolder folder;
    const std::string taps = folder.write("taps.dat", "0.25\n-0.5\n0.125\n");
    const ProgramResult shown = Convert({"--response", "64", taps}, folder);
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // -o: the same lines in a file, the figures still on standard error.
    const ProgramResult written = Convert({"--response", "64", "-o", "r.txt", taps}, folder);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadBytes(folder.file("r.txt")), shown.out);
    EXPECT_EQ(written.err, shown.err);
    // Standard input, and CR LF line ends.
    const ProgramResult piped =
        Convert({"--response", "64", "--eol", "crlf"}, folder, std::string("0.25 -0.5 0.125"));
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    std::string crlf;
    for (const std::string& line : Lines(shown.out)) crlf += line + "\r\n";
    EXPECT_EQ(piped.out, crlf);
    // -q: the lines alone.
    const ProgramResult quiet = Convert({"-q", "--response", "64", taps}, folder);
    EXPECT_EQ(quiet.out, shown.out);
    EXPECT_EQ(quiet.err, "");
    // --stats: the quantization report first.
    const ProgramResult stats = Convert({"--stats", "--response", "64", taps}, folder);
    EXPECT_EQ(stats.out, shown.out);
    EXPECT_EQ(stats.err.rfind("veltral-convert: quantization to 16-bit", 0), 0u) << stats.err;
    EXPECT_NE(stats.err.find("\n  samples: 3\n"), std::string::npos) << stats.err;
    EXPECT_EQ(stats.err.substr(stats.err.size() - shown.err.size()), shown.err);
}

TEST(ConvertResponse, SameOnEveryThreadCount) {
    TempFolder folder;
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        text += Fixed(0.9 * std::sin(i * 0.01) * std::exp(-i * 1e-5), 9) + "\n";
    }
    const std::string samples = folder.write("long.dat", text);
    const ProgramResult one = Convert({"-j", "1", "--response", "4096", samples}, folder);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(Lines(one.out).size(), 4097u);
    for (const char* threads : {"2", "8"}) {
        SCOPED_TRACE(threads);
        const ProgramResult many =
            Convert({"-j", threads, "--chunk-size", "4096", "--response", "4096", samples}, folder);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(many.err, one.err);
    }
}

// The word's rules as for conversion: --frac auto tells its choice, a value
// that does not fit with --overflow error stops with its line and writes
// nothing, an input that is not samples is reported as conversion reports
// it.
TEST(ConvertResponse, WordRulesAndErrorsAsForConversion) {
    TempFolder folder;
    const std::string taps = folder.write("taps.dat", "0.5\n1.5\n-0.25\n");
    const ProgramResult autoFrac = Convert({"--frac", "auto", "--response", "16", taps}, folder);
    EXPECT_EQ(autoFrac.exitCode, 0) << autoFrac.err;
    EXPECT_EQ(autoFrac.err.rfind("veltral-convert: --frac auto: 14 fraction bits; largest "
                                 "magnitude 1.5 at " +
                                     taps + ":2\n",
                                 0),
              0u)
        << autoFrac.err;
    // Saturated, the word of 1.5 is told as conversion tells it.
    const ProgramResult saturated = Convert({"--response", "16", taps}, folder);
    EXPECT_EQ(saturated.exitCode, 0);
    EXPECT_EQ(saturated.err.rfind("veltral-convert: 1 of 3 samples saturated (on line 2)\n"
                                  "veltral-convert: response: ",
                                  0),
              0u)
        << saturated.err;

    const ProgramResult refused =
        Convert({"--overflow", "error", "--response", "16", "-o", "r.txt", taps}, folder);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("veltral-convert: " + taps + ":2: '1.5' does not fit in", 0), 0u)
        << refused.err;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"taps.dat"});

    const std::string bad = folder.write("bad.dat", "0.5\nabc\n");
    const ProgramResult notSamples = Convert({"--response", "16", bad}, folder);
    EXPECT_EQ(notSamples.exitCode, 1);
    EXPECT_EQ(notSamples.out, "");
    EXPECT_EQ(notSamples.err,
              "veltral-convert: " + bad + ":2: 'abc' is not a valid floating point value\n");

    // No samples pass nothing: every level -inf, no difference.
    const std::string empty = folder.write("empty.dat", "\n");
    const ProgramResult none = Convert({"--response", "16", empty}, folder);
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(Lines(none.out)[3], "0.093750\t-inf\t-inf\t0.0000");
}

}  // namespace
}  // namespace veltral::testing
