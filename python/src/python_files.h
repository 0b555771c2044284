// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

namespace veltral::python {

namespace py = pybind11;

// veltral.read_samples, veltral.write and veltral.read.
void BindFiles(py::module_& module);

}  // namespace veltral::python
