// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

namespace veltral {

// The number of tokens of the sample file open at `fd`, a regular file of
// `size` bytes, as TokenReader reads its text (whitespace, a byte-order mark
// at the start, the end-of-text byte): as many samples as a conversion of it
// gives when every token is a number. For the formats whose header holds
// the count, ahead of the conversion. Pieces of the file are read at their
// offsets and counted on `threads` threads side by side; the descriptor's
// position is the platform's afterwards (see ReadDescriptorAt). `name`
// names the file in errors; `pieceBytes` (at least 1) the size of a piece,
// which tests make small (by default small enough that a piece read stays
// in a core's cache while it is counted). Throws FileError (Read) when
// reading fails.
std::uint64_t CountSamples(int fd, std::uint64_t size, const std::string& name, int threads,
                           std::uint64_t pieceBytes = std::uint64_t{1} << 18);

}  // namespace veltral
