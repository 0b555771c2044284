// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_complex.h"

#include <pybind11/numpy.h>

#include <complex>
#include <span>
#include <string>
#include <vector>

#include "engine/array_conversion.h"
#include "formats/memory_formats.h"
#include "numpy_arrays.h"
#include "python_errors.h"
#include "python_report.h"
#include "words/word_arrays.h"
#include "words/word_value.h"

namespace veltral::python {
namespace {

using ComplexArray = py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>;

ComplexArray ToComplexArray(py::handle values) {
    using namespace pybind11::literals;
    const py::array given = py::module_::import("numpy").attr("asarray")(values);
    if (given.itemsize() > 16) {  // their values would be rounded first
        throw py::type_error("values must be complex128 or complex64, not an array of " +
                             py::str(given.dtype()).cast<std::string>());
    }
    const py::object array = py::module_::import("numpy").attr("asarray")(
        given, "dtype"_a = "complex128", "order"_a = "C");
    return ComplexArray::ensure(array);
}

// The I, Q, I, Q, ... of complex values, as doubles: complex128's own layout.
std::span<const double> PartsOf(const ComplexArray& values) {
    return {reinterpret_cast<const double*>(values.data()),
            2 * static_cast<std::size_t>(values.size())};
}

std::vector<py::ssize_t> ShapeOf(const py::array& array) {
    return {array.shape(), array.shape() + array.ndim()};
}

// "the Q at index 3": the place of part `index` of the parts I, Q, I, Q, ...
std::string PartAt(std::size_t index) {
    return std::string(index % 2 == 0 ? "the I" : "the Q") + " at index " +
           std::to_string(index / 2);
}

// Runs `work` (which lets the GIL go) on the parts of complex values; a
// value that does not fit or a NaN raised naming its pair and part.
template <typename Work>
decltype(auto) OnParts(const WordFormat& format, Work&& work) {
    try {
        return work();
    } catch (const OverflowError& e) {
        RaiseWordOverflow("value " + ShortestText(e.value()) + " (" + PartAt(e.index()) +
                              ") does not fit in " + WordRangeText(format),
                          e.index() / 2, e.value());
    } catch (const NotANumberError& e) {
        throw py::value_error(PartAt(e.index()) + " is not a number (NaN)");
    }
}

ComplexLayout LayoutNamed(const py::object& complex) {
    if (complex.is_none()) return ComplexLayout::Interleaved;
    if (!py::isinstance<py::str>(complex)) {
        throw py::type_error("complex must be \"packed\", \"interleaved\" or None");
    }
    const std::string name = complex.cast<std::string>();
    const auto layout = ParseComplexLayout(name);
    if (!layout) throw py::value_error("unknown complex layout '" + name + "'");
    return *layout;
}

void RequirePackable(const WordFormat& format) {
    if (format.bits > kMaxPackedBits) {
        throw py::value_error("complex='packed' needs words of " + std::to_string(kMaxPackedBits) +
                              " bits or fewer: a pair fills 2N bits");
    }
}

}  // namespace

bool IsComplex(py::handle values) {
    return py::module_::import("numpy")
               .attr("asarray")(values)
               .attr("dtype")
               .attr("kind")
               .cast<std::string>() == "c";
}

py::object EncodePairs(const PythonWord& w, py::handle values, const py::object& complex,
                       int threads) {
    const ComplexLayout layout = LayoutNamed(complex);
    const ComplexArray z = ToComplexArray(values);
    const std::span<const double> parts = PartsOf(z);
    std::vector<py::ssize_t> shape = ShapeOf(z);
    if (layout == ComplexLayout::Interleaved) {
        shape.push_back(2);
        py::array words(WordDtype(w.format.bits), shape);
        WithWordType(w.format.bits, [&](auto type) {
            const auto out = WriteSpan<decltype(type)>(words);
            OnParts(w.format, [&] {
                const py::gil_scoped_release unlocked;
                EncodeValues(parts, out, w.format, w.mode, w.overflow, threads);
            });
        });
        return words;
    }
    RequirePackable(w.format);
    py::array words(WordDtype(2 * w.format.bits), shape);
    WithWordType(2 * w.format.bits, [&](auto type) {
        using Packed = decltype(type);
        const auto out = WriteSpan<Packed>(words);
        std::vector<std::uint64_t> elements(parts.size());
        OnParts(w.format, [&] {
            const py::gil_scoped_release unlocked;
            EncodeValues(parts, std::span<std::uint64_t>(elements), w.format, w.mode, w.overflow,
                         threads);
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] = static_cast<Packed>(
                    PackPair(elements[2 * i], elements[2 * i + 1], w.format.bits));
            }
        });
    });
    return ShapedAs(words, z);
}

py::object DecodePairs(const PythonWord& w, py::handle words, const py::object& complex,
                       int threads) {
    const ComplexLayout layout = LayoutNamed(complex);
    return WithWordArray(words, [&](const auto& typed) -> py::object {
        std::vector<py::ssize_t> shape = ShapeOf(typed);
        if (layout == ComplexLayout::Interleaved) {
            if (shape.empty() || shape.back() != 2) {
                throw py::value_error("interleaved words of I/Q pairs need a last axis of 2");
            }
            shape.pop_back();
        } else {
            RequirePackable(w.format);
        }
        py::array values(py::dtype::of<std::complex<double>>(), shape);
        const std::span<double> parts(static_cast<double*>(values.mutable_data()),
                                      2 * static_cast<std::size_t>(values.size()));
        const auto in = ReadSpan(typed);
        const py::gil_scoped_release unlocked;
        if (layout == ComplexLayout::Interleaved) {
            DecodeWords(in, parts, w.format, threads);
            return ShapedAs(values, values);
        }
        std::vector<std::uint64_t> packed(in.size());
        WordPatterns(in, std::span<std::uint64_t>(packed), PackedWord(w.format));
        std::vector<std::uint64_t> elements(2 * packed.size());
        for (std::size_t i = 0; i < packed.size(); ++i) {
            elements[2 * i] = PairI(packed[i], w.format.bits);
            elements[2 * i + 1] = PairQ(packed[i], w.format.bits);
        }
        DecodeWords(std::span<const std::uint64_t>(elements), parts, w.format, threads);
        return ShapedAs(values, typed);
    });
}

py::object QuantizePairs(const PythonWord& w, py::handle values, int threads) {
    const ComplexArray z = ToComplexArray(values);
    py::array quantized(py::dtype::of<std::complex<double>>(), ShapeOf(z));
    const std::span<double> out(static_cast<double*>(quantized.mutable_data()),
                                2 * static_cast<std::size_t>(quantized.size()));
    const std::span<const double> parts = PartsOf(z);
    OnParts(w.format, [&] {
        const py::gil_scoped_release unlocked;
        QuantizeValues(parts, out, w.format, w.mode, w.overflow, threads);
    });
    return ShapedAs(quantized, z);
}

py::object LevelsOfPairs(const PythonWord& w, py::handle values, int threads) {
    const ComplexArray z = ToComplexArray(values);
    std::vector<py::ssize_t> shape = ShapeOf(z);
    shape.push_back(2);
    const std::span<const double> parts = PartsOf(z);
    return WithLevelType(w.format, [&](auto type) -> py::object {
        using LevelInt = decltype(type);
        py::array levels(py::dtype::of<LevelInt>(), shape);
        const auto out = WriteSpan<LevelInt>(levels);
        OnParts(w.format, [&] {
            const py::gil_scoped_release unlocked;
            EncodeLevels(parts, out, w.format, w.mode, w.overflow, threads);
        });
        return levels;
    });
}

py::tuple ReportPairs(const PythonWord& w, py::handle values, int threads) {
    const ComplexArray z = ToComplexArray(values);
    const std::span<const double> parts = PartsOf(z);
    std::vector<double> i(parts.size() / 2), q(parts.size() / 2);
    for (std::size_t k = 0; k < i.size(); ++k) {
        i[k] = parts[2 * k];
        q[k] = parts[2 * k + 1];
    }
    const auto report = [&](const std::vector<double>& part, const char* name) {
        try {
            const py::gil_scoped_release unlocked;
            return PythonReport(
                ReportValues(std::span<const double>(part), w.format, w.mode, w.overflow, threads),
                w.overflow);
        } catch (const NotANumberError& e) {
            throw py::value_error(std::string("the ") + name + " at index " +
                                  std::to_string(e.index()) + " is not a number (NaN)");
        }
    };
    return py::make_tuple(report(i, "I"), report(q, "Q"));
}

}  // namespace veltral::python
