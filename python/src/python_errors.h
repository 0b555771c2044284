// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "files/sample_file.h"
#include "formats/word_reader.h"

namespace veltral::python {

namespace py = pybind11;

// Every error of the core as a Python exception (registered once, for the
// whole module):
//   OverflowError -> veltral.WordOverflowError (an OverflowError) with
//     .index and .value;
//   NotANumberError, WordRangeError, std::invalid_argument, and a
//     TokenError or WordFileError without a file -> ValueError;
//   FileError -> OSError (FileNotFoundError, PermissionError, ... by the
//     system's error code) with the file name.
void RegisterErrorTranslation();

// A message of the core as Python text: UTF-8, any byte outside it as \xHH.
py::str MessageText(std::string_view text);
// A file name or token as Python text, its bytes outside UTF-8 as surrogate
// escapes (as os.fsdecode gives them, so os.fsencode restores the bytes).
py::str ByteText(std::string_view text);

// Raises veltral.SampleError for a token of the sample file `path` (the
// object as the caller gave it; `name` its bytes).
[[noreturn]] void RaiseSampleError(const TokenError& error, py::handle path, std::string_view name);
// Raises veltral.WordOverflowError with `message`, `index` and `value`.
[[noreturn]] void RaiseWordOverflow(const std::string& message, std::size_t index, double value);
// Raises veltral.WordFileError for a fault in the word file `path`.
[[noreturn]] void RaiseWordFileError(const WordFileError& error, py::handle path,
                                     std::string_view name);

}  // namespace veltral::python
