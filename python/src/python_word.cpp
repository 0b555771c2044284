// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_word.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/array_conversion.h"
#include "engine/engine_options.h"
#include "numpy_arrays.h"
#include "python_arguments.h"
#include "python_complex.h"
#include "python_report.h"
#include "words/word_arrays.h"
#include "words/word_value.h"

namespace veltral::python {
namespace {

std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

int FractionBits(const py::object& frac, const WordFormat& format) {
    if (frac.is_none()) return format.defaultFractionBits();
    if (py::isinstance<py::str>(frac) && frac.cast<std::string>() == "auto") {
        throw py::value_error(
            "frac='auto' is not a Word: Word.fit(values, ...) chooses the fraction bits");
    }
    const long long bits = *OptionalInteger(frac, "frac");
    if (bits < WordFormat::kMinFractionBits || bits > WordFormat::kMaxFractionBits) {
        throw py::value_error("frac must be " + std::to_string(WordFormat::kMinFractionBits) +
                              " to " + std::to_string(WordFormat::kMaxFractionBits) + ", not " +
                              py::str(frac).cast<std::string>());
    }
    return static_cast<int>(bits);
}

std::string Repr(const PythonWord& w) {
    return "veltral.Word(bits=" + std::to_string(w.format.bits) +
           ", frac=" + std::to_string(w.format.fractionBits) +
           ", code=" + Quoted(CodeName(w.format.code)) +
           ", mode=" + Quoted(RoundingModeName(w.mode)) +
           ", overflow=" + Quoted(OverflowModeName(w.overflow)) + ")";
}

// The values' words, in an array of the word's dtype and the values' shape.
// Each call takes its arrays' buffers while it holds the GIL, and works
// without it on them alone: the arrays it holds keep them alive meanwhile.
py::object Encode(const PythonWord& w, const py::handle& x, const py::object& threads,
                  const py::object& complex) {
    const int count = ThreadCount(threads);
    if (IsComplex(x)) return EncodePairs(w, x, complex, count);
    if (!complex.is_none()) throw py::value_error("complex= takes complex values");
    const ValueArray values = ToValueArray(x, "values");
    py::array words = EmptyLike(values, WordDtype(w.format.bits));
    WithWordType(w.format.bits, [&](auto word) {
        const std::span<const double> in = ReadSpan(values);
        const auto out = WriteSpan<decltype(word)>(words);
        const py::gil_scoped_release unlocked;
        EncodeValues(in, out, w.format, w.mode, w.overflow, count);
    });
    return ShapedAs(words, values);
}

py::object Levels(const PythonWord& w, const py::handle& x, const py::object& threads) {
    const int count = ThreadCount(threads);
    if (IsComplex(x)) return LevelsOfPairs(w, x, count);
    const ValueArray values = ToValueArray(x, "values");
    return WithLevelType(w.format, [&](auto type) {
        using LevelInt = decltype(type);
        py::array levels = EmptyLike(values, py::dtype::of<LevelInt>());
        const std::span<const double> in = ReadSpan(values);
        const auto out = WriteSpan<LevelInt>(levels);
        {
            const py::gil_scoped_release unlocked;
            EncodeLevels(in, out, w.format, w.mode, w.overflow, count);
        }
        return ShapedAs(levels, values);
    });
}

py::object FromLevels(const PythonWord& w, const py::handle& levels, const py::object& threads) {
    const int count = ThreadCount(threads);
    return WithWordArray(levels, [&](const auto& typed) {
        py::array words = EmptyLike(typed, WordDtype(w.format.bits));
        WithWordType(w.format.bits, [&](auto word) {
            const auto in = ReadSpan(typed);
            const auto out = WriteSpan<decltype(word)>(words);
            const py::gil_scoped_release unlocked;
            WordsOfLevels(in, out, w.format, count);
        });
        return ShapedAs(words, typed);
    });
}

py::object Decode(const PythonWord& w, const py::handle& words, const py::object& threads,
                  const py::object& complex) {
    const int count = ThreadCount(threads);
    if (!complex.is_none()) return DecodePairs(w, words, complex, count);
    return WithWordArray(words, [&](const auto& typed) {
        py::array values = EmptyLike(typed, py::dtype::of<double>());
        const auto in = ReadSpan(typed);
        const auto out = WriteSpan<double>(values);
        {
            const py::gil_scoped_release unlocked;
            DecodeWords(in, out, w.format, count);
        }
        return ShapedAs(values, typed);
    });
}

py::object Quantize(const PythonWord& w, const py::handle& x, const py::object& threads) {
    const int count = ThreadCount(threads);
    if (IsComplex(x)) return QuantizePairs(w, x, count);
    const ValueArray values = ToValueArray(x, "values");
    py::array quantized = EmptyLike(values, py::dtype::of<double>());
    const std::span<const double> in = ReadSpan(values);
    const auto out = WriteSpan<double>(quantized);
    {
        const py::gil_scoped_release unlocked;
        QuantizeValues(in, out, w.format, w.mode, w.overflow, count);
    }
    return ShapedAs(quantized, values);
}

py::object Report(const PythonWord& w, const py::handle& x, const py::object& threads) {
    const int count = ThreadCount(threads);
    if (IsComplex(x)) return ReportPairs(w, x, count);
    const ValueArray values = ToValueArray(x, "values");
    const std::span<const double> in = ReadSpan(values);
    std::optional<PythonReport> report;
    {
        const py::gil_scoped_release unlocked;
        report.emplace(ReportValues(in, w.format, w.mode, w.overflow, count), w.overflow);
    }
    return py::cast(*report);
}

PythonWord Fit(const py::handle& x, int bits, const std::string& code, const std::string& mode,
               const std::string& overflow, const py::object& threads) {
    PythonWord w = MakeWord(bits, py::none(), code, mode, overflow);
    const int count = ThreadCount(threads);
    const ValueArray values = ToValueArray(x, "values");
    const std::span<const double> in = ReadSpan(values);
    std::optional<int> chosen;
    {
        const py::gil_scoped_release unlocked;
        chosen = ChooseFractionBits(in, w.format, w.mode, count);
    }
    w.format.fractionBits = chosen.value_or(WordFormat::kMinFractionBits);
    return w;
}

py::tuple State(const PythonWord& w) {
    return py::make_tuple(w.format.bits, w.format.fractionBits, CodeName(w.format.code),
                          RoundingModeName(w.mode), OverflowModeName(w.overflow));
}

}  // namespace

PythonWord MakeWord(int bits, const py::object& frac, const std::string& code,
                    const std::string& mode, const std::string& overflow) {
    PythonWord w;
    if (bits < WordFormat::kMinBits || bits > WordFormat::kMaxBits) {
        throw py::value_error("bits must be " + std::to_string(WordFormat::kMinBits) + " to " +
                              std::to_string(WordFormat::kMaxBits) + ", not " +
                              std::to_string(bits));
    }
    w.format.bits = bits;
    const auto parsedCode = ParseCode(Text(code, "code"));
    if (!parsedCode) throw py::value_error("unknown code " + Quoted(code));
    w.format.code = *parsedCode;
    const auto parsedMode = ParseRoundingMode(Text(mode, "mode"));
    if (!parsedMode) throw py::value_error("unknown mode " + Quoted(mode));
    w.mode = *parsedMode;
    const auto parsedOverflow = ParseOverflowMode(Text(overflow, "overflow"));
    if (!parsedOverflow) throw py::value_error("unknown overflow " + Quoted(overflow));
    w.overflow = *parsedOverflow;
    w.format.fractionBits = FractionBits(frac, w.format);
    return w;
}

namespace {

using namespace pybind11::literals;
using WordClass = py::class_<PythonWord>;

// `doc` and what every whole-array call says of its threads.
std::string WithThreads(std::string_view doc) {
    std::string text(doc);
    text += R"doc(
threads: how many threads share the work: None (the default) )doc" +
            std::string(kDefaultThreadsText) + R"doc(;
else 1 to )doc" +
            std::to_string(EngineOptions::kMaxThreads) +
            R"doc(, as veltral-convert -j. The
result and the error (that of the first place in C order) are the same
for any number. ValueError for another integer, TypeError for what is not
an integer. The call runs without the GIL: other Python threads go on
meanwhile, and must not change its arrays until it returns.
)doc";
    return text;
}

std::string WordDoc() {
    return R"doc(
A fixed-point word, with how values are rounded into it and what happens
to those that do not fit: everything that decides the word of a value, as
veltral-convert's word options do.

bits: )doc" +
           std::to_string(WordFormat::kMinBits) + " to " + std::to_string(WordFormat::kMaxBits) +
           R"doc(. frac: the fraction bits F, )doc" + std::to_string(WordFormat::kMinFractionBits) +
           " to " + std::to_string(WordFormat::kMaxFractionBits) +
           R"doc( whatever the bits (more than
the word has for small coefficients, below 0 for units above 1); None gives
the code's default, bits-1 (bits for unsigned words). A word's level L
stands for L * 2**-F.
code: "sm" sign-magnitude (bit N-1 the sign), "tc" two's complement,
"ob" offset binary, "us" unsigned.
mode: "round" (nearest, ties away from zero), "trunc" (toward zero),
"convergent" (ties to even), "nearest" (ties toward +infinity),
"half-zero" (ties toward zero), "half-down" (ties toward -infinity),
"half-odd" (ties to odd), "floor", "ceil".
overflow: "saturate" (the nearest end of the range), "wrap" (the low N bits
of the two's-complement level; sign-magnitude: the magnitude modulo
2**(N-1)), "error" (OverflowError). Infinities always saturate.

Words are immutable, compare equal when all five agree, and can be
hashed and pickled. Every conversion is exact for every double.
)doc";
}

// The five things that make the word, and what follows from them.
void DefineProperties(WordClass& word) {
    word.def_property_readonly(
            "bits", [](const PythonWord& w) { return w.format.bits; }, "The number of bits N.")
        .def_property_readonly(
            "frac", [](const PythonWord& w) { return w.format.fractionBits; },
            "The number of fraction bits F: a unit (LSB) is 2**-F.")
        .def_property_readonly(
            "code", [](const PythonWord& w) { return CodeName(w.format.code); },
            "The code: 'sm', 'tc', 'ob' or 'us'.")
        .def_property_readonly(
            "mode", [](const PythonWord& w) { return RoundingModeName(w.mode); },
            "The rounding mode, for instance 'round'.")
        .def_property_readonly(
            "overflow", [](const PythonWord& w) { return OverflowModeName(w.overflow); },
            "What happens to values outside the range: 'saturate', 'wrap' or 'error'.")
        .def_property_readonly(
            "lsb", [](const PythonWord& w) { return std::ldexp(1.0, -w.format.fractionBits); },
            "The value of one unit, 2**-F.")
        .def_property_readonly(
            "min",
            [](const PythonWord& w) {
                return LevelValue(w.format.minLevel(), w.format.fractionBits);
            },
            "The least value a word stands for (correctly rounded past 53 bits).")
        .def_property_readonly(
            "max",
            [](const PythonWord& w) {
                return LevelValue(w.format.maxLevel(), w.format.fractionBits);
            },
            "The greatest value a word stands for (correctly rounded past 53 bits).")
        .def_property_readonly(
            "dtype", [](const PythonWord& w) { return WordDtype(w.format.bits); },
            "The smallest numpy unsigned type that holds N bits: uint8 to uint64.");
}

// The whole-array calls, each on any number of threads.
void DefineConversions(WordClass& word) {
    word.def("encode", &Encode, "values"_a, py::kw_only(), "threads"_a = py::none(),
             "complex"_a = py::none(),
             WithThreads(R"doc(
The words of `values` (any array-like of real numbers, any shape) as an
array of self.dtype of the same shape (a scalar for a scalar), each word in
the low N bits: exact for every value. OverflowError
(veltral.WordOverflowError) for the first value that does not fit when
overflow is "error", naming its index and value; ValueError for a NaN.
Complex values are I/Q pairs, the real part I and the imaginary part Q:
complex="interleaved" (the default for them) gives an array of
self.dtype with a last axis of 2, the I word then the Q word;
complex="packed" (N at most 32) a word of 2N bits a pair, I in the upper
half, of the values' shape. Their errors name the part: "the Q at index
3".
)doc")
                 .c_str())
        .def("decode", &Decode, "words"_a, py::kw_only(), "threads"_a = py::none(),
             "complex"_a = py::none(),
             WithThreads(R"doc(
The values of `words` (an array-like of integers, any shape) as float64:
exact, correctly rounded for the values that need more than 53 significant
bits (only words past 53 bits have them). A signed array's values from
-2**(N-1) to -1 are read as the N-bit two's-complement patterns of words,
so an int16 array of q15 levels decodes as it is with Word(code="tc").
ValueError for a word outside 0 to 2**N-1 and -2**(N-1) to -1, naming its
index. complex="interleaved" or "packed" reads the words of I/Q pairs as
encode writes them, and gives complex128 values.
)doc")
                 .c_str())
        .def("levels", &Levels, "values"_a, py::kw_only(), "threads"_a = py::none(),
             WithThreads(R"doc(
The signed integer levels of the words of `values` (value = level *
2**-F; offset binary's levels signed as two's complement's, unsigned
ones from 0), as MATLAB's storedInteger and C's q15 tables hold them: an
array of the smallest signed dtype that holds every level of the word
(int16 for 16-bit tc, int32 for 16-bit us; none holds those of 64-bit
us words: ValueError), of the values' shape. Errors as encode. Complex
values give the levels of I and Q, with a last axis of 2.
)doc")
                 .c_str())
        .def("from_levels", &FromLevels, "levels"_a, py::kw_only(), "threads"_a = py::none(),
             WithThreads(R"doc(
The words of `levels` (an array-like of integers, any shape), the inverse
of levels(): an array of self.dtype of the same shape. ValueError for a
level outside the word's levels, naming its index.
)doc")
                 .c_str())
        .def("quantize", &Quantize, "values"_a, py::kw_only(), "threads"_a = py::none(),
             WithThreads(R"doc(
decode(encode(values)): the value each value's word stands for, as
float64 of the same shape (complex128 for complex values), with encode's
errors.
)doc")
                 .c_str())
        .def("report", &Report, "values"_a, py::kw_only(), "threads"_a = py::none(),
             WithThreads(R"doc(
The quantization figures of encoding `values` (veltral-convert --stats):
a veltral.Report. Values that do not fit are counted, never raised, even
when overflow is "error". ValueError for a NaN. Complex values give a
tuple of two Reports, of the I values and of the Q values.
)doc")
                 .c_str());
}

// A value: compared, hashed, shown and pickled by its five parts.
void DefineValueProtocol(WordClass& word) {
    word.def(
            "__eq__", [](const PythonWord& a, const PythonWord& b) { return a == b; },
            py::is_operator())
        .def("__hash__", [](const PythonWord& w) { return py::hash(State(w)); })
        .def("__repr__", &Repr)
        .def("__str__",
             [](const PythonWord& w) { return DescribeQuantization(w.format, w.mode, w.overflow); })
        .def(py::pickle(&State, [](const py::tuple& state) {
            if (state.size() != 5) throw py::value_error("not the state of a Word");
            return MakeWord(state[0].cast<int>(), state[1], state[2].cast<std::string>(),
                            state[3].cast<std::string>(), state[4].cast<std::string>());
        }));
}

}  // namespace

void BindWord(py::module_& module) {
    // pybind11 copies each docstring.
    WordClass word(module, "Word", WordDoc().c_str());
    word.def(py::init(&MakeWord), "bits"_a = 16, "frac"_a = py::none(), "code"_a = "sm",
             "mode"_a = "round", "overflow"_a = "saturate",
             "A word of `bits` bits with `frac` fraction bits (None: bits-1, for us bits).")
        .def_static("fit", &Fit, "values"_a, py::kw_only(), "bits"_a = 16, "code"_a = "sm",
                    "mode"_a = "round", "overflow"_a = "saturate", "threads"_a = py::none(),
                    WithThreads(R"doc(
The Word with the largest fraction bits (-64 to 128) for which no value
overflows when rounded in `mode`, as veltral-convert --frac auto chooses
them: more than the word has for small values. All zeros or no values keep
the default; when even -64 fraction bits leave a value outside the range,
frac is -64 and `overflow` decides. ValueError for a NaN.
)doc")
                        .c_str());
    DefineProperties(word);
    DefineConversions(word);
    DefineValueProtocol(word);
}

}  // namespace veltral::python
