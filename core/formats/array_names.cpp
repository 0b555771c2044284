// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/array_names.h"

#include "files/file_name.h"
#include "formats/c_header_writer.h"
#include "formats/sv_package_writer.h"
#include "formats/vhdl_package_writer.h"

namespace veltral {

bool IsArrayName(MemoryFormat format, std::string_view name) {
    switch (format) {
        case MemoryFormat::Vhdl:
            return IsVhdlIdentifier(name);
        case MemoryFormat::Sv:
            return IsSvIdentifier(name);
        default:
            return IsCIdentifier(name);
    }
}

std::string_view ArrayNameRule(MemoryFormat format) noexcept {
    switch (format) {
        case MemoryFormat::Vhdl:
            return "a VHDL identifier";
        case MemoryFormat::Sv:
            return "a SystemVerilog identifier";
        default:
            return "a C identifier";
    }
}

std::string ArrayNameFor(MemoryFormat format, std::string_view sampleFileName) {
    switch (format) {
        case MemoryFormat::Vhdl:
            return VhdlArrayNameFor(sampleFileName);
        case MemoryFormat::Sv:
            return SvArrayNameFor(sampleFileName);
        default:
            return CArrayNameFor(sampleFileName);
    }
}

std::string NameStem(std::string_view sampleFileName) {
    if (sampleFileName.empty() || sampleFileName == "-") return "";
    std::string stem;
    for (const char c : FileNameOf(WithoutExtension(sampleFileName))) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_';
        stem += kept ? c : '_';
    }
    return stem;
}

}  // namespace veltral
