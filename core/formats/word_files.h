#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/memory_formats.h"

namespace veltral {

// Writes `words` as the memory file of `layout` to `path`, atomically (see
// OutputFile), with `values` as the samples that grid and table show (0.0
// where `values` is shorter). Throws FileError; on failure an existing file
// of that name is left untouched.
void WriteWordFile(const std::string& path, const MemoryLayout& layout,
                   std::span<const std::uint64_t> words, std::span<const double> values = {});

}  // namespace veltral
