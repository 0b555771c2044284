// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/array_names.h"

#include "files/file_name.h"
#include "formats/format_table.h"

namespace veltral {

namespace {

// The rules of `format`'s array, the C ones for a format without an array.
const FormatRow& ArrayRules(MemoryFormat format) noexcept {
    const FormatRow& row = RowOf(format);
    return row.isArrayName != nullptr ? row : RowOf(MemoryFormat::C);
}

}  // namespace

bool IsArrayName(MemoryFormat format, std::string_view name) {
    return ArrayRules(format).isArrayName(name);
}

std::string_view ArrayNameRule(MemoryFormat format) noexcept {
    return ArrayRules(format).arrayNameRule;
}

std::string ArrayNameFor(MemoryFormat format, std::string_view sampleFileName) {
    return ArrayRules(format).arrayNameFor(sampleFileName);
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
