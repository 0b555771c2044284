// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_options.h"
#include "words/conversion_table.h"
#include "words/limit_mode.h"

namespace veltral {

// Reads every sample of the sample file at `path`, as TokenReader reads it
// with `separator`, and encodes each as the window's code word in `mode`,
// on engine.threads threads, into a table of 10 bytes a sample. A regular
// file is read twice: first its tokens are counted (by blocks read side by
// side at their offsets), so that both arrays are allocated once at their
// size, then every chunk is parsed and encoded straight into its place.
// Anything else (a pipe) is read once into growing arrays.
//
// `progress(part)` is called on the calling thread now and then with the
// part of the work done, 0 to 1. Throws FileError when the file cannot be
// opened or read (or changes between the two readings), TokenError for the
// first token in file order that is not a number or lies beyond a double;
// nothing is returned then.
ConversionTable LoadWindowSamples(const std::string& path, LimitMode mode,
                                  const EngineOptions& engine, char separator = '.',
                                  const std::function<void(double part)>& progress = {});

}  // namespace veltral
