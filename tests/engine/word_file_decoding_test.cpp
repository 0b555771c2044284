// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Words that a reader takes in order, formatted on several threads as a
// memory file's writer writes them apart: the file of its appends, for
// every number of threads; after a fault, the text of the words before it.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "captured_output.h"
#include "engine/word_decoding.h"
#include "files/input_file.h"
#include "formats/word_reader.h"
#include "piece_source.h"
#include "same_text.h"
#include "temp_folder.h"
#include "writer_layouts.h"

namespace veltral {
namespace {

struct Input {
    std::string name;
    MemoryFormat format;
    std::string text;
    int valueFields = 1;  // table and csv: the values before each word
    WordFormat word{};
};

// Random words of `bits` bits, by default more than a reader gives at a
// time.
std::vector<std::uint64_t> RandomWords(unsigned seed, std::size_t count = 20000, int bits = 16) {
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> words(count);
    for (std::uint64_t& word : words) word = random() & ((std::uint64_t{1} << bits) - 1);
    return words;
}

// The file of `words` that the writer of `layout` writes, with line ends
// `eol`.
std::string WrittenFile(MemoryLayout layout, const std::vector<std::uint64_t>& words, LineEnd eol) {
    layout.eol = eol;
    return testing::AppendedFile(layout, words, true);
}

// The same for `format` and 16-bit sign-magnitude words.
std::string WrittenFile(MemoryFormat format, const std::vector<std::uint64_t>& words,
                        LineEnd eol = LineEnd::Lf) {
    return WrittenFile(testing::Layout(format), words, eol);
}

// Files of 20000 16-bit words in formats that a reader takes in order, and
// one that goes wrong after most of them.
std::vector<Input> Inputs() {
    const std::vector<std::uint64_t> words = RandomWords(9);
    std::vector<Input> inputs;
    for (const MemoryFormat format :
         {MemoryFormat::Coe, MemoryFormat::Ihex, MemoryFormat::C, MemoryFormat::Mif}) {
        inputs.push_back({"the writer's file", format, WrittenFile(format, words)});
    }
    std::string coe = inputs[0].text;
    coe.insert(coe.size() - 1000, "0x1G,\n");
    inputs.push_back({"a bad word late", MemoryFormat::Coe, coe});
    return inputs;
}

TEST(DecodeWordFile, AWritersWordsAreItsAppendsOnEveryThreadCount) {
    const testing::TempFolder folder;
    for (const Input& input : Inputs()) {
        WordReadOptions options;
        std::vector<std::uint64_t> plain;
        std::string error;
        try {
            testing::PieceSource source(input.text);
            const auto reader = MakeWordReader(input.format, source, options);
            for (std::uint64_t word = 0; reader->next(word);) plain.push_back(word);
        } catch (const WordFileError& e) {
            error = e.what();
        }
        const std::string path = folder.write("words", input.text);
        for (const MemoryLayout& layout : testing::WriterLayouts()) {
            if (layout.word.bits != 16) continue;  // the words' own
            const bool ended = error.empty();
            const std::string expected = testing::AppendedFile(layout, plain, ended);
            for (const int threads : {1, 3, 8}) {
                // Read in pieces, or from the file, its plain lines on the
                // threads in chunks of 4 KiB.
                for (const bool fromFile : {false, true}) {
                    SCOPED_TRACE(std::string(MemoryFormatName(layout.format)) + " of " +
                                 input.name + " in " + std::string(MemoryFormatName(input.format)) +
                                 " on " + std::to_string(threads) + " threads" +
                                 (fromFile ? ", from the file" : ""));
                    std::string engineError;
                    const std::string written = testing::WriterFile(
                        layout, plain.size(), ended,
                        [&](MemoryFileWriter& writer, std::string& text) {
                            testing::PieceSource pieces(input.text);
                            InputFile file(path);
                            ByteSource& source = fromFile ? static_cast<ByteSource&>(file) : pieces;
                            const auto reader = MakeWordReader(input.format, source, options);
                            const InputFile textFile = InputFile::Borrowed(file.fd(), path);
                            WordDecoding decoding;
                            decoding.writer = &writer;
                            testing::CapturedOutput output;
                            output.texts.resize(1);
                            testing::CapturingSink sink(output);
                            try {
                                const std::uint64_t count =
                                    DecodeWordFile(*reader, decoding, sink, {threads, 4096},
                                                   fromFile ? &textFile : nullptr);
                                EXPECT_EQ(count, plain.size());
                            } catch (const WordFileError& e) {
                                engineError = e.what();
                            }
                            text += output.texts[0];
                        });
                    EXPECT_EQ(engineError, error);
                    EXPECT_TRUE(testing::SameText(written, expected));
                }
            }
        }
    }
}

// What a decoding of a file's words gave: the words, or the fault after
// those before it, with its line.
struct Decoded {
    std::vector<std::uint64_t> words;
    std::string error;
};

// `text` changed by `change` at `at` bytes from its end: `remove` bytes taken
// out there, `insert` put in.
std::string Changed(std::string text, std::size_t fromEnd, std::size_t remove,
                    const std::string& insert) {
    const std::size_t at = text.size() - fromEnd;
    return text.replace(at, remove, insert);
}

// Where `anchor` is found in `text`, from `from` on.
std::size_t Find(const std::string& text, const std::string& anchor, std::size_t from = 0) {
    const std::size_t at = text.find(anchor, from);
    if (at == std::string::npos) throw std::logic_error("no " + anchor + " in the file");
    return at;
}

// An Intel HEX record of `type` at `offset`, its data the hex digits `data`,
// and its line end.
std::string Record(unsigned offset, unsigned type, const std::string& data) {
    std::string record = ":";
    unsigned sum = 0;
    const auto put = [&](unsigned byte) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        record += kDigits[byte >> 4];
        record += kDigits[byte & 15];
        sum += byte;
    };
    put(static_cast<unsigned>(data.size() / 2));
    put((offset >> 8) & 0xFF);
    put(offset & 0xFF);
    put(type);
    for (std::size_t i = 0; i < data.size(); i += 2) {
        put(static_cast<unsigned>(std::stoul(data.substr(i, 2), nullptr, 16)));
    }
    put((0x100 - (sum & 0xFF)) & 0xFF);
    return record + "\n";
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Files of 20000 words as their writers write them, read in plain lines on
// the threads, and the same with what breaks the plain lines: the reader
// must go on from the last word before, with its words and errors.
std::vector<Input> PlainLineInputs() {
    const std::vector<std::uint64_t> words = RandomWords(25);
    std::vector<Input> inputs;
    // Each format, and what comes just before a word's hex digits.
    const std::pair<MemoryFormat, std::string> formats[] = {
        {MemoryFormat::Mif, " : "},  {MemoryFormat::Coe, "\n"}, {MemoryFormat::C, "0x"},
        {MemoryFormat::Vhdl, "x\""}, {MemoryFormat::Sv, "'h"},  {MemoryFormat::XilinxMem, "\n"},
        {MemoryFormat::Csv, ",0x"}};
    for (const auto& [format, digits] : formats) {
        const std::string lf = WrittenFile(format, words);
        const std::string crlf = WrittenFile(format, words, LineEnd::CrLf);
        inputs.push_back({"the writer's file", format, lf});
        inputs.push_back({"with CR LF", format, crlf});
        inputs.push_back({"cut short", format, lf.substr(0, lf.size() * 2 / 3)});
        inputs.push_back({"without its end", format, Changed(lf, 12, 12, "")});
        inputs.push_back({"a word too wide", format, Changed(lf, lf.size() / 3, 1, "1F")});
        inputs.push_back(
            {"a space before a separator", format, Changed(lf, lf.size() / 2, 0, " ")});
        inputs.push_back({"an empty line", format, Changed(lf, lf.size() / 4, 0, "\n")});
        inputs.push_back(
            {"a word of five digits", format,
             std::string(lf).insert(Find(lf, digits, lf.size() * 3 / 5) + digits.size(), "1")});
    }
    const std::string mif = WrittenFile(MemoryFormat::Mif, words);
    // Lines of their own before "3001 : XXXX;".
    const std::size_t line = Find(mif, "\n3001 ") + 1;
    inputs.push_back({"a comment", MemoryFormat::Mif, std::string(mif).insert(line, "-- x\n")});
    inputs.push_back(
        {"an entry of two words", MemoryFormat::Mif, std::string(mif).insert(line + 11, " 1")});
    inputs.push_back(
        {"a range", MemoryFormat::Mif, std::string(mif).replace(line, 4, "[3001..3001]")});
    inputs.push_back(
        {"an address out of place", MemoryFormat::Mif, std::string(mif).replace(line, 4, "3002")});
    inputs.push_back({"an address beyond DEPTH", MemoryFormat::Mif,
                      std::string(mif).replace(Find(mif, "\n4E1F ") + 1, 4, "4E20")});
    inputs.push_back(
        {"lower-case hex", MemoryFormat::Mif,
         std::string(mif).replace(Find(mif, " : ", mif.size() * 3 / 4) + 3, 4, "abcd")});
    const std::string coe = WrittenFile(MemoryFormat::Coe, words);
    inputs.push_back({"the words' end early", MemoryFormat::Coe, Changed(coe, 9000, 1, ";")});
    inputs.push_back({"two commas", MemoryFormat::Coe, Changed(coe, 9000, 0, ",")});
    const std::string c = WrittenFile(MemoryFormat::C, words);
    inputs.push_back({"a comment", MemoryFormat::C, Changed(c, 9000, 0, "/* x */")});
    inputs.push_back({"a decimal", MemoryFormat::C,
                      std::string(c).replace(Find(c, "0x", c.size() * 3 / 4), 6, "12345")});
    inputs.push_back(
        {"a suffix", MemoryFormat::C, std::string(c).insert(Find(c, ",", c.size() * 2 / 3), "u")});
    const std::string vhdl = WrittenFile(MemoryFormat::Vhdl, words);
    inputs.push_back({"a comment", MemoryFormat::Vhdl, Changed(vhdl, 9000, 0, "-- x\n")});
    inputs.push_back({"an underscore", MemoryFormat::Vhdl,
                      std::string(vhdl).insert(Find(vhdl, "x\"", vhdl.size() / 2) + 4, "_")});
    inputs.push_back({"a size", MemoryFormat::Vhdl,
                      std::string(vhdl).insert(Find(vhdl, "x\"", vhdl.size() / 2), "16")});
    const std::string sv = WrittenFile(MemoryFormat::Sv, words);
    inputs.push_back({"a comment", MemoryFormat::Sv, Changed(sv, 9000, 0, "// x\n")});
    inputs.push_back({"a signed literal", MemoryFormat::Sv,
                      std::string(sv).insert(Find(sv, "'h", sv.size() / 2) + 1, "s")});
    inputs.push_back({"a narrower literal", MemoryFormat::Sv,
                      std::string(sv).replace(Find(sv, "16'h", sv.size() / 2), 4, "8'h")});
    const std::string mem = WrittenFile(MemoryFormat::XilinxMem, words);
    // The line of word 3000 (0x0BB8), after "@0000" and 3000 lines of four
    // digits.
    const std::size_t word3000 = 6 + 5 * 3000;
    inputs.push_back(
        {"a comment", MemoryFormat::XilinxMem, std::string(mem).insert(word3000, "// x\n")});
    inputs.push_back({"a block comment after a word", MemoryFormat::XilinxMem,
                      std::string(mem).insert(word3000 + 4, " /* x\n y */")});
    inputs.push_back({"the next word's address", MemoryFormat::XilinxMem,
                      std::string(mem).insert(word3000, "@0BB8\n")});
    inputs.push_back({"an address out of place", MemoryFormat::XilinxMem,
                      std::string(mem).insert(word3000, "@0BB9\n")});
    inputs.push_back({"an address without a word", MemoryFormat::XilinxMem, mem + "@4E20\n"});
    inputs.push_back({"two words on a line", MemoryFormat::XilinxMem,
                      std::string(mem).replace(word3000 + 4, 1, " ")});
    inputs.push_back(
        {"a word with 0x", MemoryFormat::XilinxMem, std::string(mem).insert(word3000, "0x")});
    inputs.push_back(
        {"lower-case hex", MemoryFormat::XilinxMem, std::string(mem).replace(word3000, 4, "abcd")});
    inputs.push_back(
        {"a control byte", MemoryFormat::XilinxMem, std::string(mem).insert(word3000 + 2, "\x01")});
    const std::string csv = WrittenFile(MemoryFormat::Csv, words);
    const std::size_t row = Find(csv, "\n12000,") + 1;
    const std::size_t value = row + 6;
    const std::size_t valueEnd = Find(csv, ",", value);
    inputs.push_back(
        {"an index out of place", MemoryFormat::Csv, std::string(csv).replace(row, 5, "12001")});
    inputs.push_back(
        {"an index with a leading zero", MemoryFormat::Csv, std::string(csv).insert(row, "0")});
    inputs.push_back({"a blank line", MemoryFormat::Csv, std::string(csv).insert(row, "\r\n")});
    inputs.push_back({"a quoted value", MemoryFormat::Csv,
                      std::string(csv).insert(valueEnd, "\"").insert(value, "\"")});
    inputs.push_back(
        {"an empty value", MemoryFormat::Csv, std::string(csv).erase(value, valueEnd - value)});
    inputs.push_back(
        {"a word without 0x", MemoryFormat::Csv, std::string(csv).erase(valueEnd + 1, 2)});
    inputs.push_back(
        {"a field too many", MemoryFormat::Csv, std::string(csv).insert(valueEnd, ",1")});
    inputs.push_back({"no word", MemoryFormat::Csv, std::string(csv).erase(valueEnd, 7)});
    // Packed pairs: the I and Q values before each word.
    std::string pairs = "index,i,q,word\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        pairs += std::to_string(i) + ",0.5,-0.25,0x";
        for (int shift = 12; shift >= 0; shift -= 4) pairs += kDigits[(words[i] >> shift) & 15];
        pairs += '\n';
    }
    inputs.push_back({"packed pairs", MemoryFormat::Csv, pairs, 2});
    inputs.push_back({"packed pairs without a value", MemoryFormat::Csv,
                      std::string(pairs).erase(Find(pairs, "\n12000,") + 6, 4), 2});
    // Intel HEX past 64 KiB, its records' bases among them.
    const std::string ihex = WrittenFile(MemoryFormat::Ihex, RandomWords(26, 70000));
    const std::size_t record = Find(ihex, "\n:10", ihex.size() * 3 / 5) + 1;
    const std::string data = ihex.substr(record + 9, 32);
    const auto address = static_cast<unsigned>(std::stoul(ihex.substr(record + 3, 4), nullptr, 16));
    const std::string base = ":020000040001F9\n";
    inputs.push_back({"the writer's file", MemoryFormat::Ihex, ihex});
    inputs.push_back({"with CR LF", MemoryFormat::Ihex,
                      WrittenFile(MemoryFormat::Ihex, RandomWords(26, 70000), LineEnd::CrLf)});
    inputs.push_back({"cut short", MemoryFormat::Ihex, ihex.substr(0, ihex.size() * 2 / 3)});
    inputs.push_back({"words across records", MemoryFormat::Ihex,
                      std::string(ihex).replace(record, 44,
                                                Record(address, 0, data.substr(0, 30)) +
                                                    Record(address + 15, 0, data.substr(30)))});
    inputs.push_back({"a record's words in two", MemoryFormat::Ihex,
                      std::string(ihex).replace(record, 44,
                                                Record(address, 0, data.substr(0, 16)) +
                                                    Record(address + 8, 0, data.substr(16)))});
    inputs.push_back(
        {"a bad checksum", MemoryFormat::Ihex, std::string(ihex).replace(record + 41, 2, "00")});
    inputs.push_back({"lower-case hex", MemoryFormat::Ihex,
                      std::string(ihex).replace(record + 9, 32, Lower(data))});
    inputs.push_back({"a record out of place", MemoryFormat::Ihex,
                      std::string(ihex).replace(record, 44, Record(address + 16, 0, data))});
    inputs.push_back({"an end record early", MemoryFormat::Ihex,
                      std::string(ihex).insert(record, ":00000001FF\n")});
    inputs.push_back(
        {"a base out of place", MemoryFormat::Ihex,
         std::string(ihex).replace(Find(ihex, base), base.size(), Record(0, 4, "0002"))});
    inputs.push_back(
        {"a segment base", MemoryFormat::Ihex,
         std::string(ihex).replace(Find(ihex, base), base.size(), Record(0, 2, "1000"))});
    inputs.push_back(
        {"a base twice", MemoryFormat::Ihex, std::string(ihex).insert(Find(ihex, base), base)});
    return inputs;
}

// `text`, a file of `format`, with the word after the first ", " (mif's
// " : ") from `from` on, up to its separator, replaced by `word`.
std::string WithWord(MemoryFormat format, std::string text, std::size_t from,
                     const std::string& word) {
    const bool mif = format == MemoryFormat::Mif;
    const std::string before = mif ? " : " : ", ";
    const std::size_t at = Find(text, before, from) + before.size();
    return text.replace(at, text.find_first_of(mif ? ";" : ",", at) - at, word);
}

// Files of 20000 words in the other layouts the writers write (signed C
// arrays, mif's other radixes, vhdl's binary strings), and of 70000 in
// quartus-hex, read in plain lines
// on the threads, and the same with what breaks the plain lines or gives a
// word only the reader's own rules decide (a value C's conversion changes,
// octal, a sign apart).
std::vector<Input> OtherLayoutInputs() {
    struct Variant {
        const char* name;
        MemoryFormat format;
        WordFormat word;
        void (*set)(MemoryLayout&);
        std::vector<std::pair<const char*, std::string>> words;  // named words put in
    };
    const WordFormat tc16{16, 15, WordCode::TwosComplement};
    const WordFormat tc24{24, 20, WordCode::TwosComplement};
    const WordFormat sm12{12, 11, WordCode::SignMagnitude};
    const WordFormat ob16{16, 15, WordCode::OffsetBinary};
    const WordFormat tc14{14, 13, WordCode::TwosComplement};
    const auto signedC = [](MemoryLayout& l) { l.cType = CType::Signed; };
    const auto dec = [](MemoryLayout& l) { l.radix = Radix::Dec; };
    const Variant variants[] = {
        {"int16_t",
         MemoryFormat::C,
         tc16,
         signedC,
         {{"a value the type wraps", "40000"},
          {"a hex literal", "0x7FFF"},
          {"an octal literal", "0123"},
          {"a plus sign", "+12"},
          {"a sign apart", "- 12"},
          {"a suffix", "12u"},
          {"twenty digits", "10000000000000000000"},
          {"negative zero", "-0"}}},
        {"int32_t",
         MemoryFormat::C,
         tc24,
         signedC,
         {{"the least level", "-8388608"},
          {"a level beyond the word", "8388608"},
          {"a value the type wraps", "4294967295"}}},
        {"DEC",
         MemoryFormat::Mif,
         tc24,
         dec,
         {{"a plus sign", "+5"},
          {"leading zeros", "-0005"},
          {"the least level", "-8388608"},
          {"a level beyond the word", "8388608"},
          {"a sign alone", "-"}}},
        {"UNS",
         MemoryFormat::Mif,
         ob16,
         dec,
         {{"a minus sign", "-5"}, {"a word beyond the bits", "65536"}, {"a hex digit", "12A"}}},
        {"BIN",
         MemoryFormat::Mif,
         sm12,
         [](MemoryLayout& l) { l.radix = Radix::Bin; },
         {{"a digit 2", "000000000002"},
          {"a leading zero", "0100000000001"},
          {"thirteen bits", "1000000000000"},
          {"a sign", "-000000000001"}}},
        {"14 bits",
         MemoryFormat::Vhdl,
         tc14,
         [](MemoryLayout&) {},
         {{"a hex literal", "x\"1FFF\""},
          {"a digit 2", "\"00000000000002\""},
          {"fifteen bits", "\"100000000000000\""},
          {"a size", "14b\"10000000000001\""},
          {"an underscore", "b\"1000000_0000001\""}}},
    };
    std::vector<Input> inputs;
    for (const Variant& variant : variants) {
        MemoryLayout layout = testing::Layout(variant.format, variant.word, LineEnd::Lf);
        variant.set(layout);
        const std::vector<std::uint64_t> words = RandomWords(27, 20000, variant.word.bits);
        const std::string lf = WrittenFile(layout, words, LineEnd::Lf);
        const std::string crlf = WrittenFile(layout, words, LineEnd::CrLf);
        const auto add = [&](const std::string& what, std::string text) {
            inputs.push_back(
                {what + ", " + variant.name, variant.format, std::move(text), 1, variant.word});
        };
        add("the writer's file", lf);
        add("with CR LF", crlf);
        add("cut short", lf.substr(0, lf.size() * 2 / 3));
        add("without its end", Changed(lf, 12, 12, ""));
        add("a word too wide", Changed(lf, lf.size() / 3, 1, "1F"));
        add("a space before a separator", Changed(lf, lf.size() / 2, 0, " "));
        add("an empty line", Changed(lf, lf.size() / 4, 0, "\n"));
        for (const auto& [what, word] : variant.words) {
            add(what, WithWord(variant.format, lf, lf.size() * 3 / 5, word));
            add(std::string(what) + " with CR LF",
                WithWord(variant.format, crlf, crlf.size() / 2, word));
        }
    }
    // quartus-hex past 65536 words: a record a word, its base among them.
    const std::string quartus =
        WrittenFile(testing::Layout(MemoryFormat::QuartusHex), RandomWords(28, 70000), LineEnd::Lf);
    const std::size_t record = 42000 * 16;  // ":02A41000WWWWCC" and its line end
    const std::string data = quartus.substr(record + 9, 4);
    const std::string base = ":020000021000EC\n";
    const auto addQuartus = [&](const char* what, std::string text) {
        inputs.push_back({what, MemoryFormat::QuartusHex, std::move(text)});
    };
    addQuartus("the writer's file", quartus);
    addQuartus("with CR LF", WrittenFile(testing::Layout(MemoryFormat::QuartusHex),
                                         RandomWords(28, 70000), LineEnd::CrLf));
    addQuartus("cut short", quartus.substr(0, quartus.size() * 2 / 3));
    addQuartus("a bad checksum", std::string(quartus).replace(record + 13, 2, "00"));
    addQuartus("lower-case hex",
               std::string(quartus).replace(record, 15, Lower(quartus.substr(record, 15))));
    addQuartus("a record out of place",
               std::string(quartus).replace(record, 16, Record(0xA411, 0, data)));
    addQuartus("a record of two words",
               std::string(quartus).replace(record, 16, Record(0xA410, 0, data + data)));
    addQuartus("an end record early", std::string(quartus).insert(record, ":00000001FF\n"));
    addQuartus("a linear base", std::string(quartus).replace(Find(quartus, base), base.size(),
                                                             Record(0, 4, "0001")));
    addQuartus("a base out of place", std::string(quartus).replace(Find(quartus, base), base.size(),
                                                                   Record(0, 2, "2000")));
    addQuartus("a base twice", std::string(quartus).insert(Find(quartus, base), base));
    return inputs;
}

Decoded DecodedFile(const std::string& path, MemoryFormat format, const EngineOptions& engine,
                    const WordReadOptions& options) {
    Decoded decoded;
    InputFile file(path);
    const auto reader = MakeWordReader(format, file, options);
    WordDecoding decoding;
    decoding.words = true;
    testing::CapturedOutput output;
    testing::CapturingSink sink(output);
    const InputFile text = InputFile::Borrowed(file.fd(), path);
    try {
        const std::uint64_t count = DecodeWordFile(*reader, decoding, sink, engine, &text);
        EXPECT_EQ(count, output.words.size());
    } catch (const WordFileError& e) {
        decoded.error = std::to_string(e.line()) + ": " + e.what();
    }
    decoded.words = output.words;
    return decoded;
}

// Each of `inputs` decoded on several threads in chunks of several sizes:
// the plain reader's words, and its error with its line.
void ExpectTheReadersWordsOnThreads(const std::vector<Input>& inputs) {
    const testing::TempFolder folder;
    for (const Input& input : inputs) {
        Decoded plain;
        WordReadOptions options;
        options.valueFields = input.valueFields;
        options.word = input.word;
        try {
            testing::PieceSource source(input.text);
            const auto reader = MakeWordReader(input.format, source, options);
            for (std::uint64_t word = 0; reader->next(word);) plain.words.push_back(word);
        } catch (const WordFileError& e) {
            plain.error = std::to_string(e.line()) + ": " + e.what();
        }
        const std::string path = folder.write("words", input.text);
#if defined(VELTRAL_FEW_SPREADS)
        const int threadCounts[] = {8};
        const std::size_t chunks[] = {4};
#else
        const int threadCounts[] = {2, 3, 8};
        const std::size_t chunks[] = {4, 61, 4096, EngineOptions::kDefaultChunkBytes};
#endif
        for (const int threads : threadCounts) {
            for (const std::size_t chunk : chunks) {
                SCOPED_TRACE(std::string(input.name) + " in " +
                             std::string(MemoryFormatName(input.format)) + " on " +
                             std::to_string(threads) + " threads, chunks of " +
                             std::to_string(chunk));
                const Decoded decoded = DecodedFile(path, input.format, {threads, chunk}, options);
                EXPECT_EQ(decoded.error, plain.error);
                EXPECT_EQ(decoded.words, plain.words);
            }
        }
    }
}

TEST(DecodeWordFile, PlainLinesOnThreadsGiveTheReadersWordsAndErrors) {
    ExpectTheReadersWordsOnThreads(PlainLineInputs());
}

TEST(DecodeWordFile, OtherLayoutsOnThreadsGiveTheReadersWordsAndErrors) {
    ExpectTheReadersWordsOnThreads(OtherLayoutInputs());
}

}  // namespace
}  // namespace veltral
