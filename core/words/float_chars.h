// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <bit>
#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>

// Doubles to and from text, and the bits of a value, on the standard
// library's std::from_chars, std::to_chars and std::bit_cast where it has
// them (VELTRAL_HAS_STD_...), on portable code otherwise: libc++ 13,
// WebAssembly's, has none of the three. Each VELTRAL_USE_STD_... switch may
// be set from outside; the build option VELTRAL_PORTABLE_FLOAT_CHARS sets
// all three to 0, so that a test build runs the portable code where the
// standard one is at hand to compare.
#if (defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 11) || defined(_MSVC_STL_VERSION) || \
    (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 200000)
#define VELTRAL_HAS_STD_FROM_CHARS 1
#else
#define VELTRAL_HAS_STD_FROM_CHARS 0
#endif
#if (defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 11) || defined(_MSVC_STL_VERSION) || \
    (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 14000)
#define VELTRAL_HAS_STD_TO_CHARS 1
#else
#define VELTRAL_HAS_STD_TO_CHARS 0
#endif
#if defined(__cpp_lib_bit_cast)
#define VELTRAL_HAS_STD_BIT_CAST 1
#else
#define VELTRAL_HAS_STD_BIT_CAST 0
#endif

#ifndef VELTRAL_USE_STD_FROM_CHARS
#define VELTRAL_USE_STD_FROM_CHARS VELTRAL_HAS_STD_FROM_CHARS
#endif
#ifndef VELTRAL_USE_STD_TO_CHARS
#define VELTRAL_USE_STD_TO_CHARS VELTRAL_HAS_STD_TO_CHARS
#endif
#ifndef VELTRAL_USE_STD_BIT_CAST
#define VELTRAL_USE_STD_BIT_CAST VELTRAL_HAS_STD_BIT_CAST
#endif

namespace veltral {

// The portable forms, always built (PortableFromChars where fast_float is
// found), so that tests compare them with the standard library's.

// std::from_chars for a double in chars_format::general: an optional "-",
// decimal digits with an optional point, an optional exponent; "inf",
// "infinity", "nan" and "nan(...)" in any case. Correctly rounded, ties to
// even. A number beyond the range of a double, or one with a non-zero digit
// that rounds to zero, gives errc::result_out_of_range with `ptr` past it
// and `value` unchanged; no number gives errc::invalid_argument with `ptr`
// at `first`. On fast_float, whose silent infinity and zero it maps back to
// the standard's out-of-range result.
std::from_chars_result PortableFromChars(const char* first, const char* last,
                                         double& value) noexcept;

// std::to_chars(first, last, value): the shortest digits that read back as
// `value` (the nearest of them, ties to even), in fixed or scientific
// notation, whichever is shorter (fixed on a tie); an integer whose fixed
// text ends in zeros past those digits shows its exact digits
// ("123456789012345683968"). "-0", "inf", "-inf", "nan", "-nan". The
// exponent has a sign and at least two digits ("1e-05", "1e+300").
// errc::value_too_large with `ptr` at `last` when the text does not fit.
std::to_chars_result PortableToChars(char* first, char* last, double value) noexcept;

// std::to_chars(first, last, value, format, precision) for chars_format
// fixed, scientific and general: printf's "%.*f", "%.*e" and "%.*g" in the
// C locale, correctly rounded from the exact binary value (exact ties to
// even); a negative precision is 6. hex gives errc::invalid_argument.
std::to_chars_result PortableToChars(char* first, char* last, double value,
                                     std::chars_format format, int precision) noexcept;

// The bits of `from` as a `To` of the same size, both trivially copyable.
#if VELTRAL_USE_STD_BIT_CAST
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    return std::bit_cast<To>(from);
}
#else
template <class To, class From>
inline To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
#endif

// std::from_chars(first, last, value) for a double (see PortableFromChars).
inline std::from_chars_result FromChars(const char* first, const char* last,
                                        double& value) noexcept {
#if VELTRAL_USE_STD_FROM_CHARS
    return std::from_chars(first, last, value);
#else
    return PortableFromChars(first, last, value);
#endif
}

// std::to_chars(first, last, value) for a double (see PortableToChars).
inline std::to_chars_result ToChars(char* first, char* last, double value) noexcept {
#if VELTRAL_USE_STD_TO_CHARS
    return std::to_chars(first, last, value);
#else
    return PortableToChars(first, last, value);
#endif
}

// std::to_chars(first, last, value, format, precision) for a double, format
// fixed, scientific or general (see PortableToChars).
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) noexcept {
#if VELTRAL_USE_STD_TO_CHARS
    return std::to_chars(first, last, value, format, precision);
#else
    return PortableToChars(first, last, value, format, precision);
#endif
}

}  // namespace veltral
