// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_response.h"

#include <pybind11/numpy.h>

#include <string>
#include <vector>

#include "analysis/frequency_response.h"
#include "analysis/response_comparison.h"
#include "numpy_arrays.h"
#include "python_arguments.h"
#include "python_word.h"
#include "words/word_arrays.h"

namespace veltral::python {
namespace {

std::size_t ResponsePoints(const py::handle& n) {
    const std::optional<long long> points = OptionalInteger(n, "n");
    if (!points) throw py::type_error("n must be an integer, not None");
    if (*points < static_cast<long long>(kMinResponsePoints) ||
        *points > static_cast<long long>(kMaxResponsePoints)) {
        throw py::value_error("n must be " + std::to_string(kMinResponsePoints) + " to " +
                              std::to_string(kMaxResponsePoints) + ", not " +
                              py::str(n).cast<std::string>());
    }
    return static_cast<std::size_t>(*points);
}

py::array_t<double> ToArray(std::vector<double>&& values) {
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::tuple Response(const PythonWord& w, const py::handle& x, const py::handle& n) {
    const std::size_t points = ResponsePoints(n);
    const ValueArray taps = ToValueArray(x, "values");
    if (taps.ndim() != 1) {
        throw py::value_error("the taps must be a one-dimensional array, not one of " +
                              std::to_string(taps.ndim()) + " dimensions");
    }
    const std::span<const double> in = ReadSpan(taps);
    ResponseComparison comparison;
    {
        const py::gil_scoped_release unlocked;
        std::vector<double> quantized(in.size());
        QuantizeValues(in, quantized, w.format, w.mode, w.overflow);
        comparison = CompareResponses(in, quantized, points);
    }
    return py::make_tuple(ToArray(std::move(comparison.frequencies)),
                          ToArray(std::move(comparison.valuesDb)),
                          ToArray(std::move(comparison.quantizedDb)));
}

}  // namespace

void BindResponse(py::module_& module) {
    using namespace pybind11::literals;
    auto word = py::reinterpret_borrow<py::class_<PythonWord>>(module.attr("Word"));
    word.def("response", &Response, "values"_a, "n"_a = 1024, R"doc(
What the words do to a filter: `values` (a one-dimensional array-like of
real numbers) taken as the taps of an FIR filter, the magnitude of its
frequency response and of that of its quantized taps (self.quantize(values))
on n + 1 points f = k / (2n), k = 0..n, from 0 to 0.5 cycles a sample, as
veltral-convert --response n gives them: a tuple (f, values_db,
quantized_db) of float64 arrays, the magnitudes in dB (20 log10 |H|; -inf
where the filter passes nothing). By a real FFT of 2n points, within 1e-12
of scipy.signal.freqz's magnitudes for taps between -1 and 1.
n: 16 to 1048576. ValueError for another n, for an array of more
dimensions, for a NaN or an infinite value; quantize's errors.
)doc");
}

}  // namespace veltral::python
