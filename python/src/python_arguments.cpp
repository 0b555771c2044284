// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_arguments.h"

#include <limits>
#include <string>

#include "engine/engine_options.h"

namespace veltral::python {

std::optional<long long> OptionalInteger(const py::handle& value, const char* name) {
    if (value.is_none()) return std::nullopt;
    if (py::isinstance<py::bool_>(value) || PyIndex_Check(value.ptr()) == 0) {
        throw py::type_error(std::string(name) + " must be an integer or None, not " +
                             py::str(py::type::of(value).attr("__name__")).cast<std::string>());
    }
    const auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!integer) throw py::error_already_set();
    int beyond = 0;
    const long long result = PyLong_AsLongLongAndOverflow(integer.ptr(), &beyond);
    if (beyond > 0) return std::numeric_limits<long long>::max();
    if (beyond < 0) return std::numeric_limits<long long>::min();
    if (result == -1 && PyErr_Occurred() != nullptr) throw py::error_already_set();
    return result;
}

std::string PathBytes(const py::handle& path) {
    const py::module_ os = py::module_::import("os");
    std::string bytes = os.attr("fsencode")(path).cast<std::string>();
    if (bytes.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
    return bytes;
}

const std::string& Text(const std::string& text, const char* name) {
    if (text.find('\0') != std::string::npos) {
        throw py::value_error(std::string("embedded null character in ") + name);
    }
    return text;
}

const std::optional<std::string>& Text(const std::optional<std::string>& text, const char* name) {
    if (text) Text(*text, name);
    return text;
}

int ThreadCount(const py::handle& threads) {
    const std::optional<long long> count = OptionalInteger(threads, "threads");
    if (!count) return DefaultThreadCount();
    if (!IsThreadCount(*count)) {
        throw py::value_error("threads must be 1 to " + std::to_string(EngineOptions::kMaxThreads) +
                              ", not " + py::str(threads).cast<std::string>());
    }
    return static_cast<int>(*count);
}

}  // namespace veltral::python
