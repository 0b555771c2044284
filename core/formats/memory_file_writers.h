// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "formats/memory_formats.h"

// The writer of each format, one file each; MakeMemoryFileWriter picks among
// them.
namespace veltral::detail {

// A writer whose every word's text is putWord()'s, at most kMax characters:
// append() appends just that.
template <std::size_t kMax>
class WordTextWriter : public MemoryFileWriter {
  public:
    void append(std::string& out, std::uint64_t row, double value, std::uint64_t word) final {
        char text[kMax];
        out.append(text, static_cast<std::size_t>(putWord(text, row, value, word) - text));
    }
    std::size_t wordTextMax() const noexcept final { return kMax; }
};

std::unique_ptr<MemoryFileWriter> MakeLineWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeCHeaderWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeCoeWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeCoeFirWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeMifWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeIntelHexWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeQuartusHexWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeXilinxMemWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeLatticeMemWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeCsvWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeNpyWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakePackedPairWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeVhdlPackageWriter(const MemoryLayout& layout);
std::unique_ptr<MemoryFileWriter> MakeSvPackageWriter(const MemoryLayout& layout);

}  // namespace veltral::detail
