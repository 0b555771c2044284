// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <span>

#include "option_declaration.h"

namespace veltral::cli {

// Every option of veltral-convert, in the order --help lists them.
std::span<const OptionDeclaration> ConvertOptionTable();

}  // namespace veltral::cli
