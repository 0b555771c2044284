// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace veltral::detail {

// The depths of a Lattice memory-initialisation file: "#Depth=1 to 65536".
inline constexpr std::uint64_t kLatticeMinDepth = 1;
inline constexpr std::uint64_t kLatticeMaxDepth = 65536;
// And its widths: "#Width=1 to 256".
inline constexpr int kLatticeMaxWidth = 256;

}  // namespace veltral::detail
