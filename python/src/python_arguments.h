// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace veltral::python {

namespace py = pybind11;

// `value`, the argument `name`, as an integer: any Python or numpy integer
// (by __index__) but a bool; nothing for None. TypeError for anything else.
// One beyond the range of long long comes back as its nearest end, so that
// a caller's range check refuses it with ValueError like any other (its
// message showing the argument itself).
std::optional<long long> OptionalInteger(const py::handle& value, const char* name);

// A path argument (str, bytes or os.PathLike, as open() takes them) as the
// bytes the system takes, as os.fsencode gives them. ValueError "embedded
// null byte" for one that holds a NUL, which the system would end there;
// what fsencode raises for anything else.
std::string PathBytes(const py::handle& path);

// `text`, the text argument `name`; ValueError for one that holds a NUL,
// which no name of a code, mode or format holds and a message would cut.
const std::string& Text(const std::string& text, const char* name);
const std::optional<std::string>& Text(const std::optional<std::string>& text, const char* name);

// The keyword threads= of the whole-array calls: None gives the engine's
// default (DefaultThreadCount), an integer 1 to 64 that many
// threads, as veltral-convert's -j. ValueError for another integer,
// TypeError for what is not one.
int ThreadCount(const py::handle& threads);

}  // namespace veltral::python
