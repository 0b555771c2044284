#pragma once

#include <memory>

#include "formats/memory_formats.h"

// The writers of the formats whose layout needs more than one line per word
// or a header with the count; MakeMemoryFileWriter picks among them.
namespace veltral::detail {

std::unique_ptr<MemoryFileWriter> MakeCHeaderWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeMifWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeIntelHexWriter(const MemoryLayout& layout);

}  // namespace veltral::detail
