// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_report.h"

#include <pybind11/stl.h>

#include <string>

namespace veltral::python {
namespace {

std::string FloatRepr(double value) { return py::repr(py::float_(value)).cast<std::string>(); }

std::string Repr(const PythonReport& r) {
    std::string text = "veltral.Report(count=" + std::to_string(r.count);
    text += r.wrapped ? ", wrapped=" : ", saturated=";
    text += std::to_string(r.saturated);
    if (r.saturated != 0) {
        text += " at [";
        for (std::size_t i = 0; i < r.saturatedIndices.size(); ++i) {
            if (i != 0) text += ", ";
            text += std::to_string(r.saturatedIndices[i]);
        }
        text += r.saturated > r.saturatedIndices.size() ? ", ...]" : "]";
    }
    text += ", max_error=" + FloatRepr(r.maxError) + " LSB";
    if (r.maxErrorIndex) text += " at " + std::to_string(*r.maxErrorIndex);
    text += ", mean_error=" + FloatRepr(r.meanError) + " LSB";
    text += ", rms_error=" + FloatRepr(r.rmsError) + " LSB";
    text += ", sqnr_db=" + FloatRepr(r.sqnrDb) + ")";
    return text;
}

}  // namespace

PythonReport::PythonReport(const QuantizationReport& report, OverflowMode overflow)
    : count(report.count()),
      saturated(report.overflowCount()),
      saturatedIndices(report.overflowLines()),
      maxError(report.maxError()),
      maxErrorIndex(report.count() == 0 ? std::nullopt
                                        : std::optional<std::size_t>(report.maxErrorLine())),
      meanError(report.meanError()),
      rmsError(report.rmsError()),
      sqnrDb(report.sqnrDb()),
      wrapped(overflow == OverflowMode::Wrap) {}

void BindReport(py::module_& module) {
    py::class_<PythonReport>(module, "Report", R"doc(
The quantization figures of encoding an array of values, as
veltral-convert --stats prints them: errors are (level - value * 2**F) in
LSB, positive when the word stands for more than the value. Made by
Word.report(values).
)doc")
        .def_readonly("count", &PythonReport::count, "The number of values.")
        .def_readonly("saturated", &PythonReport::saturated,
                      "How many values did not fit (saturated, or wrapped with overflow='wrap').")
        .def_readonly("saturated_indices", &PythonReport::saturatedIndices,
                      "The indices of the first five of them (flattened in C order).")
        .def_readonly("max_error", &PythonReport::maxError,
                      "The error of largest magnitude (the first of equal ones), in LSB; 0.0 "
                      "without values.")
        .def_readonly("max_error_index", &PythonReport::maxErrorIndex,
                      "Its index, or None without values.")
        .def_readonly("mean_error", &PythonReport::meanError,
                      "The mean error (the bias) in LSB; 0.0 without values.")
        .def_readonly("rms_error", &PythonReport::rmsError,
                      "The root mean square error in LSB; 0.0 without values.")
        .def_readonly("sqnr_db", &PythonReport::sqnrDb,
                      "10 log10(sum of (value * 2**F)**2 / sum of error**2) in dB: inf when "
                      "every error is 0, -inf when every value is 0 but some error is not.")
        .def("__repr__", &Repr);
}

}  // namespace veltral::python
