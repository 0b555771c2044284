// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/intel_hex_layout.h"

#include <stdexcept>

#include "formats/intel_hex_records.h"

namespace veltral {

static_assert(IntelHexLayout::kDataTextMax ==
              detail::IntelHexRecordMax(2) +
                  detail::IntelHexRecordMax(IntelHexLayout::kRecordBytes));

void IntelHexLayout::tooMuchData() {
    throw std::length_error("too many words for Intel HEX: more than 4 GiB of data");
}

char* IntelHexLayout::putData(char* out, std::uint64_t address, const std::uint8_t* data,
                              int size) const noexcept {
    if (address != 0 && (address & 0xFFFF) == 0) {
        const auto block = static_cast<std::uint32_t>(address >> 16);
        const std::uint8_t upper[2] = {static_cast<std::uint8_t>(block >> 8),
                                       static_cast<std::uint8_t>(block)};
        out = detail::PutIntelHexRecord(out, 0, 0x04, upper, 2, eol_);
    }
    return detail::PutIntelHexRecord(out, static_cast<std::uint16_t>(address), 0x00, data, size,
                                     eol_);
}

}  // namespace veltral
