// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/memory_formats.h"
#include "words/conversion_table.h"
#include "words/line_end.h"

namespace veltral {

// The three result files: one line per sample, no header, no trailer; zero
// samples give an empty file.
enum class ResultKind {
    Hex,    // "0x%04X": the code word
    Bin,    // the 16 binary digits
    Table,  // "%9.6f    0x%04X    %s": the value as read, the code word, the digits
};

// "-hex", "-bin" or "-tab".
std::string_view ResultSuffix(ResultKind kind) noexcept;

// The line format of each result file: hex, bin or table (see AppendWordLine).
MemoryFormat ResultFormat(ResultKind kind) noexcept;

// The name proposed for a result file of the sample file `sampleFileName`:
// the name without its extension (from the last "." of its last path
// component, if any), then the suffix, then ".dat"; the folder stays.
// "/d/sine.dat" and "/d/sine.txt" give "/d/sine-hex.dat", "wave.data" gives
// "wave-hex.dat", "samples" gives "samples-hex.dat", "" gives "-hex.dat".
// A leading dot of the name does not start an extension (".wave" gives
// ".wave-hex.dat").
std::string DefaultResultName(std::string_view sampleFileName, ResultKind kind);

// Writes the result file of `kind` for every sample of `table` to `path`,
// atomically (see OutputFile), its lines ended by `eol`, by default by the
// format's own (DefaultLineEnd: CR LF). Throws FileError; on failure an
// existing file of that name is left untouched.
void WriteResultFile(const std::string& path, ResultKind kind, const ConversionTable& table,
                     std::optional<LineEnd> eol = std::nullopt);

}  // namespace veltral
