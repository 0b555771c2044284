// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "constructed_caster.h"
#include "words/quantization_report.h"

namespace veltral::python {

namespace py = pybind11;

// veltral.Report: the figures of a QuantizationReport of an array, its
// places indices.
struct PythonReport {
    PythonReport(const QuantizationReport& report, OverflowMode overflow);

    std::uint64_t count;
    std::uint64_t saturated;
    std::vector<std::size_t> saturatedIndices;
    double maxError;
    std::optional<std::size_t> maxErrorIndex;  // none without values
    double meanError;
    double rmsError;
    double sqnrDb;
    bool wrapped;  // the overflows wrapped rather than saturated
};

void BindReport(py::module_& module);

}  // namespace veltral::python

// Reports made without __init__ refused wherever a Report is taken.
template <>
class pybind11::detail::type_caster<veltral::python::PythonReport>
    : public veltral::python::ConstructedCaster<veltral::python::PythonReport> {};
