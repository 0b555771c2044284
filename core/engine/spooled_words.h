// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include "engine/engine_options.h"
#include "engine/sample_conversion.h"
#include "files/sample_spool.h"
#include "formats/memory_formats.h"

namespace veltral {

// Writes every word of `spool`, all appended, as `writer` writes them apart
// (MemoryFileWriter::writesApart; after its begin(), with the spool's count,
// and before its finish()): blocks of the words read in order are formatted
// on engine.threads threads, their rows from 1, and handed to `sink` as the
// text of output 0 in order, the same bytes for any number of threads.
// Throws FileError when reading the spool fails, std::length_error for
// more words than the format holds (after the text of those before), and
// what the sink throws.
void WriteSpooledWords(SampleSpool& spool, const MemoryFileWriter& writer, ConversionSink& sink,
                       const EngineOptions& engine);

}  // namespace veltral
