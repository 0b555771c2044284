// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

namespace veltral::python {

namespace py = pybind11;

// Word.response: what a word does to a filter, added to the class Word that
// BindWord has bound in `module`.
void BindResponse(py::module_& module);

}  // namespace veltral::python
