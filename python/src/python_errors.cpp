// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_errors.h"

#include <stdexcept>

#include "files/file_error.h"
#include "words/word_arrays.h"

namespace veltral::python {
namespace {

py::object ErrorClass(const char* name) {
    return py::module_::import("veltral._errors").attr(name);
}

// Raises `error`, an exception object, in Python.
void SetError(const py::object& error) {
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
}

[[noreturn]] void Raise(const py::object& error) {
    SetError(error);
    throw py::error_already_set();
}

py::str Decoded(std::string_view text, const char* errors) {
    PyObject* decoded =
        PyUnicode_DecodeUTF8(text.data(), static_cast<py::ssize_t>(text.size()), errors);
    if (decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

void SetValueError(const char* message) {
    PyErr_SetObject(PyExc_ValueError, MessageText(message).ptr());
}

}  // namespace

py::str MessageText(std::string_view text) { return Decoded(text, "backslashreplace"); }

py::str ByteText(std::string_view text) { return Decoded(text, "surrogateescape"); }

void RegisterErrorTranslation() {
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const OverflowError& e) {
            SetError(ErrorClass("WordOverflowError")(MessageText(e.what()), e.index(), e.value()));
        } catch (const FileError& e) {
            const py::object error = py::reinterpret_borrow<py::object>(PyExc_OSError)(
                e.errorCode(), MessageText(e.problem()), ByteText(e.path()));
            SetError(error);
        } catch (const NotANumberError& e) {
            SetValueError(e.what());
        } catch (const WordRangeError& e) {
            SetValueError(e.what());
        } catch (const LevelRangeError& e) {
            SetValueError(e.what());
        } catch (const TokenError& e) {
            SetValueError(e.what());
        } catch (const WordFileError& e) {
            SetValueError(e.what());
        } catch (const std::invalid_argument& e) {
            SetValueError(e.what());
        }
    });
}

void RaiseWordOverflow(const std::string& message, std::size_t index, double value) {
    Raise(ErrorClass("WordOverflowError")(MessageText(message), index, value));
}

void RaiseSampleError(const TokenError& error, py::handle path, std::string_view name) {
    Raise(ErrorClass("SampleError")(MessageText(LineMessage(name, error.line(), error.what())),
                                    path, error.line(), ByteText(error.text())));
}

void RaiseWordFileError(const WordFileError& error, py::handle path, std::string_view name) {
    Raise(ErrorClass("WordFileError")(MessageText(LineMessage(name, error.line(), error.what())),
                                      path, error.line()));
}

}  // namespace veltral::python
