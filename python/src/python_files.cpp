// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "python_files.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "files/sample_file.h"
#include "formats/array_names.h"
#include "formats/format_table.h"
#include "formats/word_files.h"
#include "formats/word_reader.h"
#include "numpy_arrays.h"
#include "python_errors.h"
#include "python_word.h"

namespace veltral::python {
namespace {

using namespace pybind11::literals;

// A path argument (str, bytes or os.PathLike) as the bytes the system
// takes, as os.fsencode gives them.
std::string PathBytes(const py::handle& path) {
    const py::module_ os = py::module_::import("os");
    return os.attr("fsencode")(path).cast<std::string>();
}

// The samples in one malloc'ed block that grows by realloc: the C library
// moves large blocks by remapping their pages, so the samples are never
// held twice, and numpy takes the block over as it is.
class GrowingSamples : public SampleSink {
  public:
    ~GrowingSamples() override { std::free(data_); }

    void take(std::span<const double> samples) override {
        if (samples.empty()) return;
        if (size_ + samples.size() > capacity_) grow(size_ + samples.size());
        std::memcpy(data_ + size_, samples.data(), samples.size() * sizeof(double));
        size_ += samples.size();
    }

    // A float64 array that owns the block.
    py::array_t<double> release() {
        if (size_ != 0 && size_ < capacity_) resize(size_);
        double* data = data_ != nullptr ? data_ : static_cast<double*>(std::malloc(sizeof(double)));
        if (data == nullptr) throw std::bad_alloc();
        data_ = nullptr;
        const py::capsule owner(data, [](void* block) { std::free(block); });
        return py::array_t<double>({static_cast<py::ssize_t>(size_)}, data, owner);
    }

  private:
    void grow(std::size_t needed) {
        std::size_t capacity = capacity_ == 0 ? SampleSink::kBlock : capacity_;
        while (capacity < needed) capacity *= 2;
        resize(capacity);
    }
    void resize(std::size_t capacity) {
        void* block = std::realloc(data_, capacity * sizeof(double));
        if (block == nullptr) throw std::bad_alloc();
        data_ = static_cast<double*>(block);
        capacity_ = capacity;
    }

    double* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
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
    const auto format = ParseMemoryFormat(name);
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
               const py::object& values) {
    const std::string file = PathBytes(path);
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
    RequireTaking(layout.format, LayoutOption::Values, "values", !values.is_none());
    layout.header = header;
    layout.byteOrder = Parsed(byteOrder, ByteOrder::Little, ParseByteOrder, "byte_order");
    layout.eol = Parsed(eol, DefaultLineEnd(layout.format), ParseLineEnd, "eol");
    layout.radix = Parsed(radix, Radix::Hex, ParseRadix, "radix");
    layout.cType = Parsed(cType, CType::Unsigned, ParseCType, "c_type");
    if (!CTypeHolds(layout.cType, layout.word.code)) {
        throw py::value_error("c_type='" + std::string(CTypeName(layout.cType)) +
                              "' needs code 'tc'");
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
    if (!IsReadableFormat(format)) {
        throw py::value_error("format '" + formatName + "' cannot be read back");
    }
    RequireTaking(format, LayoutOption::ByteOrder, "byte_order", byteOrder.has_value());
    WordReadOptions options;
    options.word = word.format;
    options.byteOrder = Parsed(byteOrder, ByteOrder::Little, ParseByteOrder, "byte_order");
    std::vector<std::uint64_t> read;
    try {
        const py::gil_scoped_release unlocked;
        read = ReadWordFile(file, format, options);
    } catch (const WordFileError& e) {
        RaiseWordFileError(e, path, file);
    }
    py::array words(WordDtype(word.format.bits),
                    std::vector<py::ssize_t>{static_cast<py::ssize_t>(read.size())});
    WithWordType(word.format.bits, [&](auto type) {
        const auto out = WriteSpan<decltype(type)>(words);
        for (std::size_t i = 0; i < read.size(); ++i) out[i] = static_cast<decltype(type)>(read[i]);
    });
    return words;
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
           Paragraph("c_type: \"unsigned\" (default) or \"signed\" (two's complement only), for " +
                     Taking(LayoutOption::CType) + ".") +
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
be read.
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
message; OSError when the file cannot be read.
)doc");
    module.def("write", &WriteFile, "path"_a, "words"_a, "word"_a, "format"_a = "memh",
               py::kw_only(), "name"_a = py::none(), "header"_a = false,
               "byte_order"_a = py::none(), "eol"_a = py::none(), "radix"_a = py::none(),
               "c_type"_a = py::none(), "values"_a = py::none(), WriteDoc().c_str());
    module.def("read", &ReadFile, "path"_a, "word"_a, "format"_a = "memh", py::kw_only(),
               "byte_order"_a = py::none(), ReadDoc().c_str());
}

}  // namespace veltral::python
