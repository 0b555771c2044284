// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

#include <optional>

namespace veltral::python {

namespace py = pybind11;

// `value`, the argument `name`, as an integer: any Python or numpy integer
// (by __index__) but a bool; nothing for None. TypeError for anything else.
// One beyond the range of long long comes back as its nearest end, so that
// a caller's range check refuses it with ValueError like any other (its
// message showing the argument itself).
std::optional<long long> OptionalInteger(const py::handle& value, const char* name);

// The keyword threads= of the whole-array calls: None gives the engine's
// default (DefaultThreadCount), an integer 1 to 64 that many
// threads, as veltral-convert's -j. ValueError for another integer,
// TypeError for what is not one.
int ThreadCount(const py::handle& threads);

}  // namespace veltral::python
