// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/coe_list_writer.h"
#include "formats/memory_file_writers.h"

namespace veltral::detail {

// The coefficient file of FIR filter generators: a "; WORDS" comment,
// "radix=16;", "coefdata=", then the coefficients (see CoeListWriter). In hex a negative
// two's-complement coefficient is sign-extended to whole hex digits (18-bit
// -1 is FFFFF), which the generators need to infer the filter's symmetry;
// other codes write the word itself.
std::unique_ptr<MemoryFileWriter> MakeCoeFirWriter(const MemoryLayout& layout) {
    return std::make_unique<CoeListWriter>(layout, "radix", "coefdata", true);
}

}  // namespace veltral::detail
