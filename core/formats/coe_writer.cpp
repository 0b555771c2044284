// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/coe_list_writer.h"
#include "formats/memory_file_writers.h"

namespace veltral::detail {

// The memory-initialisation file of Xilinx memory generators: a "; WORDS"
// comment, "memory_initialization_radix=16;", "memory_initialization_vector=",
// then the words (see CoeListWriter and PutWordDigits).
std::unique_ptr<MemoryFileWriter> MakeCoeWriter(const MemoryLayout& layout) {
    return std::make_unique<CoeListWriter>(layout, "memory_initialization_radix",
                                           "memory_initialization_vector", false);
}

}  // namespace veltral::detail
