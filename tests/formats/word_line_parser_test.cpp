// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// A table's lines read in one piece, where each whole line the writer would
// write is read at once, against the same text handed on a byte at a time,
// where no line is whole and every byte goes through the reader's steps:
// the same words, the same fault on the same line, for lines as the writer
// writes them and for lines that differ from them in one byte or one field.
#include "formats/word_line_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace veltral {
namespace {

// Words and fault are compared together, so a run that ends in the right fault but delivers too
// few or too many words before it still counts as different.
struct Outcome {
    std::vector<std::uint64_t> words;
    std::string fault;  // "LINE: MESSAGE", "" without one

    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints an Outcome through this operator when a comparison fails. Words appear in hex,
// as the tables below write them, and the base goes back to decimal after each because the stream
// belongs to the caller.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << outcome.words.size() << " words [";
    for (const std::uint64_t word : outcome.words) out << std::hex << word << std::dec << ' ';
    return out << "] " << outcome.fault;
}

// Reads `text` in pieces of `piece` bytes (0: all at once), at most `room`
// words a call.
Outcome Parse(const WordFormat& word, int values, const std::string& text, std::size_t piece,
              std::size_t room) {
    // One parser sees the whole text, however it is cut. With pieces of one byte a line spans
    // dozens of calls, so what was read of it must stay in the parser between them.
    WordLineParser parser(MemoryFormat::Table, word, values);
    Outcome outcome;
    // read and finish both write to the front of this buffer. finish is told no size, so room must
    // be at least 1 for the word of a last line without a line feed.
    std::vector<std::uint64_t> words(room);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && !parser.fault()) {
        const char* const pieceEnd =
            piece == 0 ? end : p + std::min(piece, static_cast<std::size_t>(end - p));
        // read may return before pieceEnd once it has delivered room words, so it is called again
        // from where it stopped, with the same end. Three lines with room 1 take at least three
        // calls.
        while (p != pieceEnd && !parser.fault()) {
            std::size_t count = 0;
            p = parser.read(p, pieceEnd, words.data(), room, count);
            // Words are appended before the loop looks at the fault again, so those delivered by
            // the very call that met the fault are kept.
            outcome.words.insert(outcome.words.end(), words.begin(),
                                 words.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }
    // finish ends a last line that has no line feed and may find a fault of its own, so the fault
    // is turned into text only after it.
    if (!parser.fault()) {
        const std::size_t count = parser.finish(words.data());
        outcome.words.insert(outcome.words.end(), words.begin(),
                             words.begin() + static_cast<std::ptrdiff_t>(count));
    }
    if (parser.fault()) {
        outcome.fault = std::to_string(parser.fault()->line()) + ": " + parser.fault()->what();
    }
    return outcome;
}

const WordFormat kSm16{};
// The widths vary the count of hex digits and how full the first one is: 12 bits fill three
// digits, 13 bits use one bit of a fourth, 33 bits one bit of a ninth, and 64 bits fill sixteen.
const WordFormat kTc12{12, 11, WordCode::TwosComplement};
const WordFormat kTc13{13, 12, WordCode::TwosComplement};
const WordFormat kTc33{33, 32, WordCode::TwosComplement};
const WordFormat kTc64{64, 63, WordCode::TwosComplement};
const WordFormat kUn1{1, 1, WordCode::Unsigned};

// n must not be negative, since the cast would make a huge length of it.
std::string Zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

TEST(WordLineParser, TableLinesReadAtOnceAsByteByByte) {
    struct Case {
        const char* name;
        WordFormat word;
        std::string text;
        std::vector<std::uint64_t> words;  // up to the fault
        std::string fault = "";
        // Count of value columns before the hex word. With 2, the line "0.5 0x4000
        // 0100000000000000" gives 0x4000 away as its second value, and the binary digits land in
        // the hex word's place, where they are refused.
        int values = 1;
    };
    const std::string line = "-0.727186    0xDD14    1101110100010100\r\n";
    // Hex and binary are compared by value, not by length: the 15 digits 100000000000000 still
    // equal 0x4000, while the 17 digits 01000000000000000 make 0x8000 and are refused. The value
    // need not be a number: 0123456789abcdefg passes, but the control byte 0x7F does not. In the
    // 13-bit row 0x2000 has four hex digits like 0x1000, but needs 14 bits.
    const Case cases[] = {
        {"the writer's lines, CR LF",
         kSm16,
         line + "0.500000    0x4000    0100000000000000\r\n" + line,
         {0xDD14, 0x4000, 0xDD14}},
        {"the writer's lines, LF",
         kSm16,
         "1.000000    0x7FFF    0111111111111111\n-0    0x8000    1000000000000000\n",
         {0x7FFF, 0x8000}},
        {"values of 1 and of 16 bytes",
         kSm16,
         "5    0x0001    0000000000000001\n0123456789abcdef    0x0002    0000000000000010\n",
         {1, 2}},
        {"a value of 17 bytes and of 256",
         kSm16,
         "0123456789abcdefg    0x0001    0000000000000001\n" + std::string(256, '7') +
             "    0x0002    0000000000000010\n",
         {1, 2}},
        {"a value of 257 bytes",
         kSm16,
         "5    0x0001    0000000000000001\n" + std::string(257, '7') +
             "    0x0002    0000000000000010\n",
         {1, 2}},
        {"bytes of text above 0x7F in the value",
         kSm16,
         "\xC3\xA9\xFF    0x0003    0000000000000011\n",
         {3}},
        {"a control byte in the value",
         kSm16,
         line + "0.5\x7F    0x4000    0100000000000000\n",
         {0xDD14},
         "2: '\\x7F' is not a text character"},
        {"a tab in the value's gap", kSm16, "0.5   \t0x4000    0100000000000000\n", {0x4000}},
        {"five spaces and three",
         kSm16,
         "0.5     0x4000   0100000000000000\n0.5   0x4000     0100000000000000\n",
         {0x4000, 0x4000}},
        {"lower-case hex and 0X",
         kSm16,
         "-0.5    0xc000    1100000000000000\n0.5    0X4000    0100000000000000\n",
         {0xC000, 0x4000}},
        {"hex of five digits", kSm16, "0.5    0x04000    0100000000000000\n", {0x4000}},
        {"hex of three digits", kSm16, "0.5    0x400    0000010000000000\n", {0x400}},
        {"hex that is not the binary word",
         kSm16,
         line + "0.5    0x4001    0100000000000000\n",
         {0xDD14},
         "2: '0100000000000000' is not the word '0x4001'"},
        {"another byte where 0x stands",
         kSm16,
         line + "0.5    0y4000    0100000000000000\n",
         {0xDD14},
         "2: '0y4000' is not a 16-bit word"},
        {"another byte in the gap before 0x",
         kSm16,
         "0.5  - 0x4000    0100000000000000\n",
         {},
         "1: '-' is not a 16-bit word"},
        {"other bytes in the gap after the hex",
         kSm16,
         "0.5    0x4000 -- 0100000000000000\n",
         {},
         "1: '--' is not a 16-bit word"},
        {"a letter beyond F in the hex",
         kSm16,
         line + "0.5    0x4G00    0100000000000000\n",
         {0xDD14},
         "2: '0x4G00' is not a 16-bit word"},
        {"a 2 among the binary digits",
         kSm16,
         line + "0.5    0x4000    0100000000000002\n",
         {0xDD14},
         "2: '0100000000000002' is not a 16-bit word"},
        {"a binary digit too many",
         kSm16,
         "0.5    0x4000    01000000000000000\n",
         {},
         "1: '01000000000000000' is not the word '0x4000'"},
        {"a binary digit too few", kSm16, "0.5    0x4000    100000000000000\n", {0x4000}},
        {"CR CR LF and a blank before the line feed",
         kSm16,
         "0.5    0x4000    0100000000000000\r\r\n0.5    0x4000    0100000000000000 \n",
         {0x4000, 0x4000}},
        {"text after the binary word",
         kSm16,
         "0.5    0x4000    0100000000000000x\n",
         {},
         "1: '0100000000000000x' is not a 16-bit word"},
        {"a last line without its line feed",
         kSm16,
         line + "0.5    0x4000    0100000000000000",
         {0xDD14, 0x4000}},
        {"blank lines and white space before lines",
         kSm16,
         "\n\r\n  \t" + line + "\n" + line,
         {0xDD14, 0xDD14}},
        {"a line cut after its hex word",
         kSm16,
         line + "0.5    0x4000\r\n" + line,
         {0xDD14},
         "2: expected the binary word on the line"},
        {"12-bit words, three hex digits",
         kTc12,
         "0.5    0x400    010000000000\n-1    0xFFF    111111111111\n",
         {0x400, 0xFFF}},
        {"13-bit words beyond their bits",
         kTc13,
         "0.5    0x1000    1000000000000\n0.5    0x2000    10000000000000\n",
         {0x1000},
         "2: '0x2000' is not a 13-bit word"},
        {"33-bit words, nine hex digits",
         kTc33,
         "0.5    0x100000001    1" + Zeros(31) + "1\n-1    0x1FFFFFFFF    " + std::string(33, '1') +
             "\n",
         {0x100000001, 0x1FFFFFFFF}},
        {"33-bit words, a wrong ninth digit",
         kTc33,
         "0.5    0x100000001    0" + Zeros(31) + "1\n",
         {},
         "1: '0" + Zeros(31) + "1' is not the word '0x100000001'"},
        {"64-bit words",
         kTc64,
         "0.5    0x8000000000000001    1" + Zeros(62) + "1\n",
         {0x8000000000000001}},
        {"1-bit words", kUn1, "1    0x1    1\n0    0x0    0\n", {1, 0}},
        {"pairs of values",
         kSm16,
         "0.5    -0.25    0x40E0    0100000011100000\n0.5    0x4000    0100000000000000\n",
         {0x40E0},
         "2: '0100000000000000' is not a 16-bit word",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome expected{c.words, c.fault};
        // The byte-wise run is held against the row's own expectation first and then serves as the
        // measure for the other runs, so a failure shows which way of reading is off.
        const Outcome byBytes = Parse(c.word, c.values, c.text, 1, 256);
        EXPECT_EQ(byBytes, expected);
        EXPECT_EQ(Parse(c.word, c.values, c.text, 0, 256), byBytes);
        // Room for one word makes read stop in the middle of the text and take up again at the
        // next line.
        EXPECT_EQ(Parse(c.word, c.values, c.text, 0, 1), byBytes);
        // Each line as the last of the text, without eight bytes after it.
        EXPECT_EQ(Parse(c.word, c.values, c.text + "\n", 0, 2),
                  Parse(c.word, c.values, c.text + "\n", 1, 2));
    }
}

}  // namespace
}  // namespace veltral
