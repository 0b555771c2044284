// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <span>
#include <string>

#include "words/word_format.h"

namespace veltral::python {

namespace py = pybind11;

// numpy arrays as the core reads and writes them: C-contiguous, in the
// machine's byte order, handed over as spans. Nothing here decides a value.

using ValueArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// `values` (any array-like of real numbers: float64, float32, float16, the
// integer types and bool, any shape, views and non-contiguous ones
// included) as a C-contiguous float64 array of the same shape, copied only
// when it is not one already. TypeError for complex numbers, long doubles
// (their values would be rounded first), text and objects; numpy's own
// errors for what it cannot make an array of.
ValueArray ToValueArray(py::handle values, const char* what);

// The smallest numpy unsigned type that holds `bits` bits.
py::dtype WordDtype(int bits);

// Calls use(Word{}) with the unsigned type of WordDtype(bits).
template <typename Use>
decltype(auto) WithWordType(int bits, Use&& use) {
    if (bits <= 8) return use(std::uint8_t{});
    if (bits <= 16) return use(std::uint16_t{});
    if (bits <= 32) return use(std::uint32_t{});
    return use(std::uint64_t{});
}

// Calls use(LevelInt{}) with the smallest signed type that holds every
// level of the word. ValueError for 64-bit unsigned words, whose levels
// no signed type holds.
template <typename Use>
decltype(auto) WithLevelType(const WordFormat& format, Use&& use) {
    const int bits = format.levelBits();
    if (bits > 64) {
        throw py::value_error("the levels of " + std::to_string(format.bits) + "-bit " +
                              std::string(CodeDescription(format.code)) +
                              " words do not fit a signed integer dtype: encode() gives them");
    }
    if (bits <= 8) return use(std::int8_t{});
    if (bits <= 16) return use(std::int16_t{});
    if (bits <= 32) return use(std::int32_t{});
    return use(std::int64_t{});
}

// Calls use(array) with `words` as a C-contiguous array of its own integer
// type (py::array_t<W> for the signed and unsigned types of 8 to 64 bits),
// copied only when needed. TypeError unless the words are integers.
template <typename Use>
decltype(auto) WithWordArray(py::handle words, Use&& use);

// An uninitialised array of `dtype` with the shape of `like`.
py::array EmptyLike(const py::array& like, const py::dtype& dtype);

// The array, or its only element as a numpy scalar when `like` has no
// dimensions (as numpy's functions answer a scalar with a scalar).
py::object ShapedAs(const py::array& result, const py::array& like);

template <typename T, int Flags>
std::span<const T> ReadSpan(const py::array_t<T, Flags>& array) {
    return {array.data(), static_cast<std::size_t>(array.size())};
}

template <typename T>
std::span<T> WriteSpan(py::array& array) {
    return {static_cast<T*>(array.mutable_data()), static_cast<std::size_t>(array.size())};
}

// `words` as an array of integers, for WithWordArray.
py::array ToIntegerArray(py::handle words, const char* what);

template <typename Use>
decltype(auto) WithWordArray(py::handle words, Use&& use) {
    const py::array array = ToIntegerArray(words, "words");
    const bool isSigned = array.dtype().kind() == 'i';
    const auto as = [&](auto word) {
        using Word = decltype(word);
        auto typed = py::array_t<Word, py::array::c_style | py::array::forcecast>::ensure(array);
        if (!typed) throw py::type_error("the words could not be read as integers");
        return use(typed);
    };
    switch (array.itemsize()) {
        case 1:
            return isSigned ? as(std::int8_t{}) : as(std::uint8_t{});
        case 2:
            return isSigned ? as(std::int16_t{}) : as(std::uint16_t{});
        case 4:
            return isSigned ? as(std::int32_t{}) : as(std::uint32_t{});
        default:
            return isSigned ? as(std::int64_t{}) : as(std::uint64_t{});
    }
}

}  // namespace veltral::python
