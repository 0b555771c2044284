// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

#include "formats/memory_formats.h"

// The writer of each format, one file each; MakeMemoryFileWriter picks among
// them.
namespace veltral::detail {

std::unique_ptr<MemoryFileWriter> MakeLineWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeCHeaderWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeCoeWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeCoeFirWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeMifWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeIntelHexWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeVhdlPackageWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeSvPackageWriter(const MemoryLayout& layout);

}  // namespace veltral::detail
