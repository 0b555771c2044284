// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

#include "constructed_caster.h"
#include "words/word_format.h"

namespace veltral::python {

namespace py = pybind11;

// veltral.Word: a fixed-point word with its rounding mode and overflow rule,
// the three things that decide the word of every value. Immutable.
struct PythonWord {
    WordFormat format;
    RoundingMode mode = RoundingMode::Round;
    OverflowMode overflow = OverflowMode::Saturate;

    bool operator==(const PythonWord&) const = default;
};

// Reads the keywords as veltral-convert reads its options: bits 2..64,
// frac None (the code's default, its largest) or 0..N-1 (0..N for "us"),
// the names of codes, modes and overflow rules. ValueError otherwise.
PythonWord MakeWord(int bits, const py::object& frac, const std::string& code,
                    const std::string& mode, const std::string& overflow);

void BindWord(py::module_& module);

}  // namespace veltral::python

// Words made without __init__ refused wherever a Word is taken.
template <>
class pybind11::detail::type_caster<veltral::python::PythonWord>
    : public veltral::python::ConstructedCaster<veltral::python::PythonWord> {};
