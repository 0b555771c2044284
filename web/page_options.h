// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/memory_formats.h"
#include "words/word_format.h"

namespace veltral::web {

// What the page's controls chose, in veltral-convert's spelling: the word
// (--bits, --frac, --code, -m, --overflow) and the output file (-f, --eol,
// --header, --name, --c-type, --radix, --byte-order). Empty texts and
// no fraction bits stand for the options left out.
struct PageChoices {
    int bits = 16;
    std::optional<int> fractionBits;  // none: the word's default
    std::string code = "sm";
    std::string mode = "round";
    std::string overflow = "saturate";
    std::string format = "hex";
    std::string eol;  // "crlf", "lf" or "" for the format's own
    bool header = false;
    std::string arrayName;  // "" for the name from the sample file's
    std::string cType = "unsigned";
    std::string radix = "hex";
    std::string byteOrder = "little";
};

// The words the choices make, with their mode and overflow. Throws
// std::invalid_argument with veltral-convert's message for a choice it
// refuses ("--frac must be -64 to 128 or auto, not '200'").
struct PageWords {
    WordFormat word;
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;
};
PageWords WordsOf(const PageChoices& choices);

// The layout of the output file for the sample file `sampleName`. Throws
// std::invalid_argument as WordsOf does, and for an array name its
// language refuses or a signed C array of words that are not two's
// complement.
MemoryLayout LayoutOf(const PageChoices& choices, std::string_view sampleName);

// The name a download of `format` is offered under, from the sample file's:
// the result files' names for hex, bin and table ("sine-hex.dat"), for the
// others the stem and the extension their tools look for ("sine.coe",
// "sine_pkg.vhd").
std::string DownloadName(MemoryFormat format, std::string_view sampleName);

}  // namespace veltral::web
