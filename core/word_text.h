#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result_files.h"

namespace veltral {

// Appends the low `digits` hexadecimal digits of `word`, upper-case, most
// significant first, leading zeros included (1..8 digits).
void AppendHexDigits(std::string& out, std::uint32_t word, int digits);
// Appends the low `bits` binary digits of `word`, most significant first (1..32).
void AppendBinaryDigits(std::string& out, std::uint32_t word, int bits);
// Appends LF, or CR LF.
void AppendLineEnd(std::string& out, LineEnd eol);
// Appends `text` and the line end.
void AppendTextLine(std::string& out, std::string_view text, LineEnd eol);

}  // namespace veltral
