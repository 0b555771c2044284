#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/result_files.h"
#include "words/word_format.h"

namespace veltral {

// The files the words can be written as. Every line ends with the layout's
// line end; hex digits are upper-case and every word has ceil(N/4) of them
// (N binary digits), leading zeros included.
enum class MemoryFormat {
    Grid,   // row, DEC text, "0x" hex, binary digits, separated by tabs
    Hex,    // "0x" and the hex digits (the HEX file for 16-bit words)
    Bin,    // the binary digits (the BIN file)
    Table,  // "%9.6f    0x..    digits" (the table file)
    Memh,   // bare hex digits, as $readmemh reads them
    Memb,   // bare binary digits, as $readmemb reads them
    C,      // a C header with a static const uintW_t array
    Coe,    // Xilinx memory-initialisation file, radix 16
    Mif,    // Intel (Altera) memory-initialisation file, hex addresses and data
    Ihex,   // Intel HEX: byte addresses, 16 data bytes per record
};

enum class ByteOrder { Little, Big };

// "grid", "hex", "bin", "table", "memh", "memb", "c", "coe", "mif", "ihex".
std::string_view MemoryFormatName(MemoryFormat format) noexcept;
std::optional<MemoryFormat> ParseMemoryFormat(std::string_view text) noexcept;

// True for the formats that show each sample's value (grid, table).
bool ShowsValues(MemoryFormat format) noexcept;

// Grid and the memory formats end lines with LF, hex, bin and table with
// CR LF (as the result files do).
LineEnd DefaultLineEnd(MemoryFormat format) noexcept;

// True when `name` is a C identifier that is not a keyword of C or C++.
bool IsCIdentifier(std::string_view name);
// The array name for a sample file: its name without folder and extension,
// every byte other than a letter, digit or "_" turned into "_", "samples_"
// before a leading digit, "_" after a keyword; "samples" for "" or "-".
// "/d/lowpass-fir.dat" gives "lowpass_fir".
std::string ArrayNameFor(std::string_view sampleFileName);

struct MemoryLayout {
    MemoryFormat format = MemoryFormat::Grid;
    WordFormat word;
    // Only for the comments that describe the words.
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
    LineEnd eol = LineEnd::Lf;
    bool header = false;    // memh, memb: a first "// ..." line describing the words
    std::string arrayName;  // c: the array (a C identifier); its guard is NAME_H upper-cased
    ByteOrder byteOrder = ByteOrder::Little;  // ihex: the order of a word's bytes
};

// Writes one memory file as text appended to a caller's buffer, word by word.
// Call begin() once, append() for every word in order, then finish().
//
// C: "/* DESCRIPTION */", the include guard, "#include <stdint.h>", then
// "static const uintW_t NAME[COUNT] = {" (W the smallest of 8, 16, 32 that
// holds N bits), the words as "0x" literals, eight to a line, and "};".
// Zero words give no array (a zero-length array is not C), so code using it
// does not build.
// Coe: "memory_initialization_radix=16;", "memory_initialization_vector=",
// then the words separated by ",\n" (the layout's line end), then ";".
// Mif: "-- DESCRIPTION", "DEPTH = COUNT;", "WIDTH = N;", "ADDRESS_RADIX = HEX;",
// "DATA_RADIX = HEX;", "CONTENT BEGIN", one "ADDR : WORD;" line per word
// (ADDR in hex, as many digits as COUNT - 1 needs), "END;".
// Ihex: word i fills ceil(N/8) bytes from byte address i * ceil(N/8), least
// significant first unless ByteOrder::Big; data records of 16 bytes (the
// last may be shorter), an extended linear address record (type 04) before
// the first record of every 64 KiB block above the first, and the end record
// ":00000001FF". More than 4 GiB of data throws std::length_error.
class MemoryFileWriter {
  public:
    virtual ~MemoryFileWriter() = default;

    // True for the formats whose header holds the number of words (c, mif).
    virtual bool needsCount() const noexcept { return false; }
    // `count` is the number of words to follow; only formats that needsCount()
    // read it, and they must then get exactly that many.
    virtual void begin(std::string& out, std::uint64_t count);
    // `row` counts from 1; `value` is the sample (grid and table show it).
    virtual void append(std::string& out, std::uint64_t row, double value, std::uint32_t word) = 0;
    virtual void finish(std::string& out);
};

// The writer for `layout`; layout.word must be valid(), and for C
// layout.arrayName an identifier.
std::unique_ptr<MemoryFileWriter> MakeMemoryFileWriter(const MemoryLayout& layout);

}  // namespace veltral
