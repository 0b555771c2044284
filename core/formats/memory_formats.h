// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "words/line_end.h"
#include "words/word_digits.h"
#include "words/word_format.h"

namespace veltral {

class IntelHexLayout;

// The files the words can be written as (and read back from, see
// word_reader.h). Every line ends with the layout's line end; hex digits are
// upper-case and every word has ceil(N/4) of them (N binary digits),
// leading zeros included.
enum class MemoryFormat {
    Grid,        // row, DEC text, "0x" hex, binary digits, separated by tabs
    Hex,         // "0x" and the hex digits (the HEX file for 16-bit words)
    Bin,         // the binary digits (the BIN file)
    Table,       // "%9.6f    0x..    digits" (the table file)
    Memh,        // bare hex digits, as $readmemh reads them
    Memb,        // bare binary digits, as $readmemb reads them
    C,           // a C header with a static const uintW_t (or intW_t) array
    Coe,         // Xilinx memory-initialisation file
    Mif,         // Intel (Altera) memory-initialisation file
    Ihex,        // Intel HEX: byte addresses, 16 data bytes per record
    CoeFir,      // the coefficient file of FIR filter generators
    Vhdl,        // a VHDL-2008 package with a constant array
    Sv,          // a SystemVerilog package with a localparam array
    Values,      // the exact value of each word, one a line
    Levels,      // the level of each word as a signed decimal, one a line
    QuartusHex,  // Intel HEX as Quartus reads it: word addresses, a record a word
    XilinxMem,   // "@0000" then the hex words ($readmemh, Vivado's updatemem)
    LatticeMem,  // Lattice's memory-initialisation file: #Format=Hex ... #Data
    Csv,         // "index,value,word", then a line a word
    Npy,         // numpy's .npy of the words (or, signed, of their levels)
};

// How the words of I/Q pairs lie in a file: plain words (None); the I word
// then the Q word (Interleaved: values and levels write a pair a line, "I
// Q"); a word of 2N bits a pair, I in the upper half (Packed, N <= 32).
enum class ComplexLayout { None, Interleaved, Packed };
inline constexpr ComplexLayout kComplexLayouts[] = {ComplexLayout::Interleaved,
                                                    ComplexLayout::Packed};
// "interleaved", "packed" (and "none" for None); Parse* gives nothing for
// any other text, "none" included.
std::string_view ComplexLayoutName(ComplexLayout layout) noexcept;
std::optional<ComplexLayout> ParseComplexLayout(std::string_view text) noexcept;
// The most bits of a packed pair's I and Q words: two fill 64 bits.
inline constexpr int kMaxPackedBits = 32;
// The word of a packed pair of `element` words: 2N bits, read as bits alone.
WordFormat PackedWord(const WordFormat& element) noexcept;
// The packed word of the pair of N-bit words `i` and `q`, and back.
constexpr std::uint64_t PackPair(std::uint64_t i, std::uint64_t q, int bits) noexcept {
    return (i << bits) | q;
}
constexpr std::uint64_t PairI(std::uint64_t packed, int bits) noexcept { return packed >> bits; }
constexpr std::uint64_t PairQ(std::uint64_t packed, int bits) noexcept {
    return packed & ((std::uint64_t{1} << bits) - 1);
}

enum class ByteOrder { Little, Big };
inline constexpr ByteOrder kByteOrders[] = {ByteOrder::Little, ByteOrder::Big};

// The element type of a C array: uintW_t with hex literals, or (for two's
// complement words) intW_t with decimal literals; of an npy array: the
// words as uint8..uint64, or their levels as int8..int64.
enum class CType { Unsigned, Signed };
inline constexpr CType kCTypes[] = {CType::Unsigned, CType::Signed};

// The type of a VHDL package's words: std_logic_vector(N-1 downto 0), or
// (two's complement words) ieee.fixed_pkg's sfixed(N-1-F downto -F).
enum class VhdlType { Slv, Sfixed };
inline constexpr VhdlType kVhdlTypes[] = {VhdlType::Slv, VhdlType::Sfixed};

// "little", "big"; "unsigned", "signed". Parse* give nothing for any other
// text.
std::string_view ByteOrderName(ByteOrder order) noexcept;
std::optional<ByteOrder> ParseByteOrder(std::string_view text) noexcept;
std::string_view CTypeName(CType type) noexcept;
std::optional<CType> ParseCType(std::string_view text) noexcept;
// "slv", "sfixed".
std::string_view VhdlTypeName(VhdlType type) noexcept;
std::optional<VhdlType> ParseVhdlType(std::string_view text) noexcept;

// "grid", "hex", "bin", "table", "memh", "memb", "c", "coe", "mif", "ihex",
// "coe-fir", "vhdl", "sv", "values", "levels", "quartus-hex", "xilinx-mem",
// "lattice-mem", "csv", "npy".
std::string_view MemoryFormatName(MemoryFormat format) noexcept;
std::optional<MemoryFormat> ParseMemoryFormat(std::string_view text) noexcept;

// True for the formats that show each sample's value (grid, table).
bool ShowsValues(MemoryFormat format) noexcept;
// True for the formats whose words may be written in another radix (coe,
// coe-fir, mif).
bool HasRadix(MemoryFormat format) noexcept;
// True for the formats that hold a named array (c, vhdl, sv).
bool HasArrayName(MemoryFormat format) noexcept;

// The choices of a memory file that only some formats take.
enum class LayoutOption {
    Header,     // memh, memb: the first "// ..." line
    ArrayName,  // c, vhdl, sv (HasArrayName)
    ByteOrder,  // ihex
    Radix,      // coe, coe-fir, mif (HasRadix)
    CType,      // c, npy
    VhdlType,   // vhdl
    Values,     // grid, table: the samples shown beside the words (ShowsValues)
};

// True when files of `format` take `option`.
bool TakesOption(MemoryFormat format, LayoutOption option) noexcept;
// The formats that take `option`, for messages: "memh or memb",
// "c, vhdl or sv", "ihex", "coe, coe-fir or mif", "c", "grid or table".
std::string_view FormatsTaking(LayoutOption option) noexcept;
// True when an array of `type` in files of `format` holds the words of
// `word`: unsigned ones every word; signed C arrays only two's complement
// words, signed npy arrays the levels of every word whose levels fit 64
// bits (all but 64-bit unsigned ones).
bool CTypeHolds(CType type, MemoryFormat format, const WordFormat& word) noexcept;
// True when sfixed holds words of `code`: two's complement only.
bool VhdlTypeHolds(VhdlType type, WordCode code) noexcept;

// Grid and the memory formats end lines with LF, hex, bin and table with
// CR LF (as the result files do), csv too (as RFC 4180 has it).
LineEnd DefaultLineEnd(MemoryFormat format) noexcept;
// False for the formats that have no lines to end (npy).
bool HasLines(MemoryFormat format) noexcept;

struct MemoryLayout {
    MemoryFormat format = MemoryFormat::Grid;
    WordFormat word;
    // Only for the comments that describe the words.
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
    LineEnd eol = LineEnd::Lf;
    bool header = false;    // memh, memb: a first "// ..." line describing the words
    std::string arrayName;  // c, vhdl, sv: the array (see array_names.h)
    ByteOrder byteOrder = ByteOrder::Little;  // ihex: the order of a word's bytes
    Radix radix = Radix::Hex;                 // coe, coe-fir, mif: the words' digits
    CType cType = CType::Unsigned;            // c, npy (see CTypeHolds)
    VhdlType vhdlType = VhdlType::Slv;        // vhdl; Sfixed only for two's complement
    // I/Q pairs: see ComplexLayout. Packed, `word` is the element's word
    // (N bits) as for the other layouts; MakeMemoryFileWriter packs.
    ComplexLayout complex = ComplexLayout::None;
    // A packed file's own words hold pairs of these (set by the writer that
    // packs them, for the description; `word` then has twice the bits).
    std::optional<WordFormat> pairElement;
};

// The words' description the files' comments give: DescribeQuantization of
// the layout's words, and for packed pairs "16-bit two's complement words,
// 15 fraction bits, I/Q pairs packed in 32-bit words (I the upper half),
// mode round, overflow saturate"; interleaved ones "..., I/Q pairs
// interleaved (I first), ...".
std::string DescribeLayout(const MemoryLayout& layout);

// Writes one memory file as text appended to a caller's buffer, word by word.
// Call begin() once, append() for every word in order, then finish().
// Each format's layout is told at its writer (see memory_file_writers.h).
class MemoryFileWriter {
  public:
    virtual ~MemoryFileWriter() = default;

    // True for the formats whose header holds the number of words (c, mif,
    // vhdl, sv).
    bool needsCount() const noexcept { return needsCount_; }
    // `count` is the number of words to follow; only formats that needsCount()
    // read it, and they must then get exactly that many.
    virtual void begin(std::string& out, std::uint64_t count);
    // `row` counts from 1; `value` is the sample (grid and table show it).
    virtual void append(std::string& out, std::uint64_t row, double value, std::uint64_t word) = 0;
    virtual void finish(std::string& out);

    // The room putWord() takes for one word; 0 for the formats
    // whose words only append() takes, one after another (ihex, whose
    // records run across words, and the line formats, which PutWordLine
    // writes).
    virtual std::size_t wordTextMax() const noexcept { return 0; }
    // For ihex: where its words' bytes stand, from which any threads may
    // write runs of its words (IntelHexRun) after begin(), to be joined in
    // file order; nothing for the other formats.
    virtual const IntelHexLayout* intelHexLayout() const noexcept { return nullptr; }
    // True when the words' text can be written apart from this writer, by
    // putWord() or by runs of an intelHexLayout().
    bool writesApart() const noexcept { return wordTextMax() > 0 || intelHexLayout() != nullptr; }
    // For a wordTextMax() above 0: writes what append() appends for the word
    // of `row`, and returns its end (it may store other bytes after the end,
    // within wordTextMax() of `out`). The text depends on the row, the word
    // and what begin() was told alone, so after begin() any threads may
    // write any rows' words side by side, in pieces that join in row order.
    virtual char* putWord(char* out, std::uint64_t row, double value,
                          std::uint64_t word) const noexcept;

  private:
    friend std::unique_ptr<MemoryFileWriter> MakeMemoryFileWriter(const MemoryLayout& layout);
    bool needsCount_ = false;
};

// The writer for `layout`; layout.word must be valid(), for c, vhdl and sv
// layout.arrayName a name IsArrayName accepts, layout.cType one that
// CTypeHolds, VhdlType::Sfixed only with two's-complement words; packed
// pairs only of words of up to kMaxPackedBits bits, in formats of their
// words (whose CType, VhdlType and radix they do not take) or in values,
// levels, grid, table and csv.
std::unique_ptr<MemoryFileWriter> MakeMemoryFileWriter(const MemoryLayout& layout);

}  // namespace veltral
