// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

#include "python_word.h"

namespace veltral::python {

namespace py = pybind11;

// I/Q pairs: the Word's calls on complex arrays, each value's real part its
// I and its imaginary part its Q, both in the word. An error names the
// complex value's index (in C order) and its part: "value 1.5 (the Q at
// index 3) does not fit in ...".

// True when `values` is an array-like of complex numbers.
bool IsComplex(py::handle values);

// The words of the pairs of `values`: complex="interleaved" (or None) an
// array of w.dtype with a last axis of 2, the I word then the Q word;
// "packed" one word of 2N bits a pair (N at most 32), I in the upper half,
// in the values' shape.
py::object EncodePairs(const PythonWord& w, py::handle values, const py::object& complex,
                       int threads);
// The complex values of words of pairs laid out as EncodePairs lays them.
py::object DecodePairs(const PythonWord& w, py::handle words, const py::object& complex,
                       int threads);
// decode(encode(values)) of complex values, complex128 of their shape.
py::object QuantizePairs(const PythonWord& w, py::handle values, int threads);
// The signed levels of the I and Q words, with a last axis of 2.
py::object LevelsOfPairs(const PythonWord& w, py::handle values, int threads);
// The reports of the I values and of the Q values, a tuple.
py::tuple ReportPairs(const PythonWord& w, py::handle values, int threads);

}  // namespace veltral::python
