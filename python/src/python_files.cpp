// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_files.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>

#include "files/input_file.h"
#include "files/sample_file.h"
#include "formats/array_names.h"
#include "formats/format_table.h"
#include "formats/word_files.h"
#include "formats/word_reader.h"
#include "growing_array.h"
#include "numpy_arrays.h"
#include "python_arguments.h"
#include "python_errors.h"
#include "python_word.h"

namespace veltral::python {
namespace {

using namespace pybind11::literals;

// Every 64 Ki samples or words, a read looks for a signal (SignalCheck).
constexpr std::size_t kSignalInterval = std::size_t{1} << 16;

// The samples, as they come, in a GrowingArray.
class GrowingSamples : public SampleSink {
  public:
    void take(std::span<const double> samples) override {
        samples_.append(samples);
        signals_.count(samples.size());
    }
    py::array_t<double> release() { return samples_.release(); }

  private:
    GrowingArray<double> samples_{"samples"};
    SignalCheck signals_{kSignalInterval};
};

py::array_t<double> ReadSampleFile(const py::object& path) {
    const std::string name = PathBytes(path);
    GrowingSamples samples;
    try {
        const py::gil_scoped_release unlocked;
        ReadSamples(name, '.', samples);
    } catch (const TokenError& e) {
        RaiseSampleError(e, path, name);
    }
    return samples.release();
}

MemoryFormat FormatNamed(const std::string& name) {
    const auto format = ParseMemoryFormat(Text(name, "format"));
    if (!format) throw py::value_error("unknown format '" + name + "'");
    return *format;
}

// Each keyword only with the formats that take it, as veltral-convert's
// options.
void RequireTaking(MemoryFormat format, LayoutOption option, const char* keyword, bool given) {
    if (given && !TakesOption(format, option)) {
        throw py::value_error(std::string(keyword) + "= needs format " +
                              std::string(FormatsTaking(option)));
    }
}

template <typename Value, typename Parse>
Value Parsed(const std::optional<std::string>& text, Value fallback, Parse&& parse,
             const char* keyword) {
    if (!text) return fallback;
    const auto value = parse(*text);
    if (!value) throw py::value_error(std::string("unknown ") + keyword + " '" + *text + "'");
    return *value;
}

void WriteFile(const py::object& path, const py::handle& words, const PythonWord& word,
               const std::string& formatName, const std::optional<std::string>& name, bool header,
               const std::optional<std::string>& byteOrder, const std::optional<std::string>& eol,
               const std::optional<std::string>& radix, const std::optional<std::string>& cType,
               const std::optional<std::string>& vhdlType, const py::object& values) {
    const std::string file = PathBytes(path);
    for (const auto& [text, keyword] : {std::pair{&name, "name"},
                                        {&byteOrder, "byte_order"},
                                        {&eol, "eol"},
                                        {&radix, "radix"},
                                        {&cType, "c_type"}}) {
        Text(*text, keyword);
    }
    MemoryLayout layout;
    layout.format = FormatNamed(formatName);
    layout.word = word.format;
    layout.mode = word.mode;
    layout.overflow = word.overflow;
    RequireTaking(layout.format, LayoutOption::Header, "header", header);
    RequireTaking(layout.format, LayoutOption::ArrayName, "name", name.has_value());
    RequireTaking(layout.format, LayoutOption::ByteOrder, "byte_order", byteOrder.has_value());
    RequireTaking(layout.format, LayoutOption::Radix, "radix", radix.has_value());
    RequireTaking(layout.format, LayoutOption::CType, "c_type", cType.has_value());
    RequireTaking(layout.format, LayoutOption::VhdlType, "vhdl_type", vhdlType.has_value());
    RequireTaking(layout.format, LayoutOption::Values, "values", !values.is_none());
    layout.header = header;
    layout.byteOrder = Parsed(byteOrder, ByteOrder::Little, ParseByteOrder, "byte_order");
    layout.eol = Parsed(eol, DefaultLineEnd(layout.format), ParseLineEnd, "eol");
    layout.radix = Parsed(radix, Radix::Hex, ParseRadix, "radix");
    layout.cType = Parsed(cType, CType::Unsigned, ParseCType, "c_type");
    if (!CTypeHolds(layout.cType, layout.format, layout.word)) {
        throw py::value_error(layout.format == MemoryFormat::Npy
                                  ? "c_type='signed': the levels of 64-bit unsigned words fit "
                                    "no signed type"
                                  : "c_type='" + std::string(CTypeName(layout.cType)) +
                                        "' needs code 'tc'");
    }
    layout.vhdlType = Parsed(vhdlType, VhdlType::Slv, ParseVhdlType, "vhdl_type");
    if (!VhdlTypeHolds(layout.vhdlType, layout.word.code)) {
        throw py::value_error("vhdl_type='sfixed' needs code 'tc'");
    }
    if (!HasLines(layout.format) && eol) {
        throw py::value_error("eol= takes no format \"" + formatName + "\": it has no lines");
    }
    if (name && !IsArrayName(layout.format, *name)) {
        throw py::value_error("name='" + *name + "' is not " +
                              std::string(ArrayNameRule(layout.format)));
    }
    // Without a name, the array is named after the file written.
    if (HasArrayName(layout.format))
        layout.arrayName = name ? *name : ArrayNameFor(layout.format, file);
    std::optional<ValueArray> shown;
    if (!values.is_none()) shown = ToValueArray(values, "values");
    WithWordArray(words, [&](const auto& typed) {
        const std::span<const double> samples =
            shown ? ReadSpan(*shown) : std::span<const double>();
        const py::gil_scoped_release unlocked;
        WriteWordFile(file, layout, ReadSpan(typed), samples);
    });
}

py::array ReadFile(const py::object& path, const PythonWord& word, const std::string& formatName,
                   const std::optional<std::string>& byteOrder) {
    const std::string file = PathBytes(path);
    const MemoryFormat format = FormatNamed(formatName);
    Text(byteOrder, "byte_order");
    if (!IsReadableFormat(format)) {
        throw py::value_error("format '" + formatName + "' cannot be read back");
    }
    RequireTaking(format, LayoutOption::ByteOrder, "byte_order", byteOrder.has_value());
    WordReadOptions options;
    options.word = word.format;
    options.byteOrder = Parsed(byteOrder, ByteOrder::Little, ParseByteOrder, "byte_order");
    // Straight into an array of the word's dtype: no more than the result
    // and the reader's block is ever held.
    return WithWordType(word.format.bits, [&](auto type) -> py::array {
        using Word = decltype(type);
        GrowingArray<Word> words("words");
        try {
            const py::gil_scoped_release unlocked;
            InputFile input(file);
            const std::unique_ptr<WordReader> reader = MakeWordReader(format, input, options);
            SignalCheck signals(kSignalInterval);
            std::uint64_t read = 0;
            while (reader->next(read)) {
                words.push(static_cast<Word>(read));
                signals.count(1);
            }
        } catch (const WordFileError& e) {
            RaiseWordFileError(e, path, file);
        }
        return words.release();
    });
}

// The formats a keyword is for, quoted: "memh" and "memb".
std::string Taking(LayoutOption option) {
    return FormatNameList([option](const FormatRow& row) { return Takes(row, option); }, "\"",
                          " and ");
}

// A paragraph of a docstring; a keyword's goes on indented.
std::string Paragraph(const std::string& text, std::string_view next = "  ") {
    return WrapText(text, "", next, 76);
}

// write()'s documentation; its lists of formats are made from the format
// table.
std::string WriteDoc() {
    const std::string crlf = FormatNameList(
        [](const FormatRow& row) { return row.lineEnd == LineEnd::CrLf; }, "\"", " and ");
    return R"doc(
Writes `words` (integers in 0 to 2**N-1, any shape, in C order) of `word`
to the file at `path` in `format`, atomically (a temporary file beside it,
synced and renamed: after any error an existing file is left as it was),
byte for byte as veltral-convert writes it with the same options:
)doc" + Paragraph("format: " + FormatNameList([](const FormatRow&) { return true; }, "\"") + ".") +
           Paragraph("name: the array of " + Taking(LayoutOption::ArrayName) +
                     " files (default: the file's name made an identifier).") +
           Paragraph("header: a first \"// ...\" line in " + Taking(LayoutOption::Header) + ".") +
           Paragraph("byte_order: \"little\" (default) or \"big\", for " +
                     Taking(LayoutOption::ByteOrder) + ".") +
           Paragraph("eol: \"crlf\" or \"lf\" (default \"crlf\" for " + crlf +
                     ", \"lf\" for the others).") +
           Paragraph("radix: \"hex\" (default), \"dec\" or \"bin\", for " +
                     Taking(LayoutOption::Radix) + ".") +
           Paragraph(
               "c_type: \"unsigned\" (default) or \"signed\" (c: two's complement "
               "only, intW_t; npy: the words' levels, int8 to int64), for " +
               Taking(LayoutOption::CType) + ".") +
           Paragraph(
               "vhdl_type: \"slv\" (default) or \"sfixed\" (ieee.fixed_pkg's sfixed(N-1-F "
               "downto -F), two's complement only), for " +
               Taking(LayoutOption::VhdlType) + ".") +
           Paragraph("values: the samples " + Taking(LayoutOption::Values) +
                     " show beside the words (default: the words' own values).") +
           R"doc(ValueError for an option the format does not take, a name that is not an
identifier of its language, a word outside the range; OSError when the
file cannot be written.
)doc";
}

std::string ReadDoc() {
    const std::string unread = FormatNameList(
        [](const FormatRow& row) { return !IsReadableFormat(row.format); }, "\"", " and ");
    std::string doc(1, '\n');
    doc += Paragraph(
        "The words of the file at `path`, written in `format` (any format of "
        "write() but " +
            unread +
            ") for `word`, as a 1-D array of word.dtype, as veltral-convert "
            "--decode reads them: hex words with or without \"0x\", decimal words "
            "as levels for \"sm\" and \"tc\". byte_order: for " +
            Taking(LayoutOption::ByteOrder) + ".",
        "");
    doc += R"doc(veltral.WordFileError (a ValueError) with .path and .line for text that is
not such a file, or a word wider than N bits; OSError when the file cannot
be read; MemoryError, naming the count, for words more than memory holds.
The words go straight into the array: no more than it and a block of the
file is ever held. Ctrl-C (SIGINT) ends a long read with KeyboardInterrupt.
)doc";
    return doc;
}

}  // namespace

void BindFiles(py::module_& module) {
    module.def("read_samples", &ReadSampleFile, "path"_a, R"doc(
The samples of the sample file at `path` (str, bytes or os.PathLike) as a
1-D float64 array, by the rules of veltral-convert and the window: numbers
separated by white space (space, tab, CR, LF, VT, FF), "." the decimal
point, optional sign and exponent ("2.5E-3"), each correctly rounded; a
byte 0x1A ends the text. veltral.SampleError (a ValueError) for a token
that is not a number, with .path, .line, .token and veltral-convert's
message; OSError when the file cannot be read; MemoryError, naming the
count, for samples more than memory holds. Ctrl-C (SIGINT) ends a long read
with KeyboardInterrupt. A path, here and in write() and read(), that holds
a NUL is refused as open() refuses it (ValueError: embedded null byte).
)doc");
    module.def("write", &WriteFile, "path"_a, "words"_a, "word"_a, "format"_a = "memh",
               py::kw_only(), "name"_a = py::none(), "header"_a = false,
               "byte_order"_a = py::none(), "eol"_a = py::none(), "radix"_a = py::none(),
               "c_type"_a = py::none(), "vhdl_type"_a = py::none(), "values"_a = py::none(),
               WriteDoc().c_str());
    module.def("read", &ReadFile, "path"_a, "word"_a, "format"_a = "memh", py::kw_only(),
               "byte_order"_a = py::none(), ReadDoc().c_str());
}

}  // namespace veltral::python
