// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "numpy_arrays.h"

#include <string>

namespace veltral::python {
namespace {

py::array AsArray(py::handle object) {
    return py::module_::import("numpy").attr("asarray")(object);
}

[[noreturn]] void WrongType(const char* what, const py::array& array, const char* wanted) {
    throw py::type_error(std::string(what) + " must be " + wanted + ", not an array of " +
                         py::str(array.dtype()).cast<std::string>());
}

}  // namespace

ValueArray ToValueArray(py::handle values, const char* what) {
    const py::array array = AsArray(values);
    const char kind = array.dtype().kind();
    const bool real = kind == 'f' || kind == 'i' || kind == 'u' || kind == 'b';
    if (!real || (kind == 'f' && array.itemsize() > 8)) {
        WrongType(what, array, "real numbers (float64, float32, integers)");
    }
    // Copied (when it is not one already) by numpy, whose errors say what
    // went wrong: a MemoryError naming the size, for an array too large.
    using namespace pybind11::literals;
    const py::object contiguous =
        py::module_::import("numpy").attr("asarray")(array, "dtype"_a = "float64", "order"_a = "C");
    return ValueArray::ensure(contiguous);
}

py::array ToIntegerArray(py::handle words, const char* what) {
    py::array array = AsArray(words);
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u') WrongType(what, array, "integers");
    return array;
}

py::dtype WordDtype(int bits) {
    return WithWordType(bits, [](auto word) { return py::dtype::of<decltype(word)>(); });
}

py::array EmptyLike(const py::array& like, const py::dtype& dtype) {
    std::vector<py::ssize_t> shape(like.shape(), like.shape() + like.ndim());
    return py::array(dtype, shape);
}

py::object ShapedAs(const py::array& result, const py::array& like) {
    if (like.ndim() == 0) return result[py::tuple()];
    return result;
}

}  // namespace veltral::python
