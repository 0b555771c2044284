// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_options.h"
#include "formats/memory_formats.h"
#include "words/line_end.h"
#include "words/word_digits.h"
#include "words/word_format.h"

namespace veltral::cli {

// What the arguments of one run of veltral-convert said, option by option,
// before the checks of what goes with what (see MakeConvertPlan).
struct ConvertChoices {
    enum class Request { Run, Help, Version };

    Request request = Request::Run;
    WordFormat word;                  // fractionBits unused: see fractionBits
    std::optional<int> fractionBits;  // --frac F; none: the word's default
    bool autoFraction = false;        // --frac auto
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
    std::optional<MemoryFormat> format;       // -f
    std::optional<MemoryFormat> inputFormat;  // -i
    bool decode = false;
    std::optional<LineEnd> eol;
    bool header = false;
    std::string arrayName;  // --name; "" when not given
    std::optional<ByteOrder> byteOrder;
    Radix radix = Radix::Hex;
    CType cType = CType::Unsigned;
    VhdlType vhdlType = VhdlType::Slv;
    ComplexLayout complex = ComplexLayout::None;  // --complex
    bool stats = false;
    bool quiet = false;
    int threads = DefaultThreadCount();
    std::size_t chunkBytes = EngineOptions::kDefaultChunkBytes;
    std::optional<std::string> file;    // the operand
    std::optional<std::string> all;     // --all FILE
    std::optional<std::string> output;  // -o; "-" is standard output
    std::vector<std::string> values;    // --value
    std::optional<std::size_t> responsePoints;  // --response N

    // The word with its fraction bits: those given, or the default.
    WordFormat wordWithFraction() const noexcept {
        WordFormat chosen = word;
        chosen.fractionBits = fractionBits.value_or(word.defaultFractionBits());
        return chosen;
    }
    // The format written: -f, or the grid (decoding: the values).
    MemoryFormat outputFormat() const noexcept {
        return format.value_or(decode ? MemoryFormat::Values : MemoryFormat::Grid);
    }
};

}  // namespace veltral::cli
