// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <typeinfo>

namespace veltral::python {

namespace py = pybind11;

// Throws TypeError when `object` is an instance of the class bound for
// `type` whose C++ value was never made: one from Class.__new__(Class)
// without __init__ (pickle's and copy's way in), whose storage holds
// nothing. Anything else passes, for the caster to take or refuse.
inline void RequireConstructed(py::handle object, const std::type_info& type) {
    const py::detail::type_info* info = py::detail::get_type_info(type);
    if (info == nullptr || !object || !PyObject_TypeCheck(object.ptr(), info->type)) return;
    auto* instance = reinterpret_cast<py::detail::instance*>(object.ptr());
    const py::detail::value_and_holder made = instance->get_value_and_holder(info, false);
    if (made && made.holder_constructed()) return;
    const std::string name = py::str(py::type::handle_of(object).attr("__qualname__"));
    throw py::type_error("this veltral." + name +
                         " was made by __new__ without __init__: it holds nothing");
}

// The caster of a class the module binds, which never hands on an object
// whose value was not made (RequireConstructed): every method, property and
// function that takes one checks it so.
template <typename T>
class ConstructedCaster : public py::detail::type_caster_base<T> {
  public:
    bool load(py::handle object, bool convert) {
        RequireConstructed(object, typeid(T));
        return py::detail::type_caster_base<T>::load(object, convert);
    }
};

}  // namespace veltral::python
