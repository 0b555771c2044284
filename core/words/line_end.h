// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string_view>

namespace veltral {

// How the lines of a written file end.
enum class LineEnd { CrLf, Lf };
inline constexpr LineEnd kLineEnds[] = {LineEnd::CrLf, LineEnd::Lf};

// The characters that end a line: "\r\n" or "\n".
constexpr std::string_view LineEndText(LineEnd eol) noexcept {
    return eol == LineEnd::CrLf ? "\r\n" : "\n";
}

// "crlf", "lf"; ParseLineEnd gives nothing for any other text.
constexpr std::string_view LineEndName(LineEnd eol) noexcept {
    return eol == LineEnd::CrLf ? "crlf" : "lf";
}
constexpr std::optional<LineEnd> ParseLineEnd(std::string_view text) noexcept {
    if (text == "crlf") return LineEnd::CrLf;
    if (text == "lf") return LineEnd::Lf;
    return std::nullopt;
}

}  // namespace veltral
