// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The Python module veltral._veltral, which the package veltral presents.
#include <pybind11/pybind11.h>

#include "python_errors.h"
#include "python_files.h"
#include "python_report.h"
#include "python_response.h"
#include "python_word.h"

PYBIND11_MODULE(_veltral, module) {
    module.doc() =
        "Exact fixed-point words for Python and numpy: the engine of veltral-convert. "
        "Import veltral, not this module.";
    module.attr("__version__") = VELTRAL_VERSION;
    // The classes belong to the package veltral, which presents them: their
    // names, signatures and pickles say veltral.Word, not veltral._veltral.
    module.attr("__module__") = "veltral";
    veltral::python::RegisterErrorTranslation();
    veltral::python::BindReport(module);
    veltral::python::BindWord(module);
    veltral::python::BindResponse(module);
    veltral::python::BindFiles(module);
}
