// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page's module: a thin layer over the core for the page's worker (and
// for node in the tests). Loading, writing and the report go a piece at a
// time, so that the worker reads its messages between pieces; a piece
// reports a failure as veltral-convert's message rather than throwing into
// JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "analysis/response_text.h"
#include "engine/engine_options.h"
#include "engine/sample_errors.h"
#include "files/file_error.h"
#include "files/sample_file.h"
#include "formats/format_table.h"
#include "formats/memory_formats.h"
#include "js_sample_bytes.h"
#include "output_writing.h"
#include "page_options.h"
#include "page_report.h"
#include "sample_loading.h"
#include "sample_table.h"
#include "table_rows.h"
#include "words/decimal_separator.h"
#include "words/fraction_choice.h"
#include "words/typed_value.h"
#include "words/word_value.h"

namespace veltral::web {
namespace {

using emscripten::val;

// veltral-convert's message for the exception in flight, without the
// program's name; `name` is the sample file's.
std::string MessageOf(const std::string& name) {
    try {
        throw;
    } catch (const TokenError& e) {
        return LineMessage(name, e.line(), e.what());
    } catch (const SampleRangeError& e) {
        return LineMessage(name, e.line(), e.what());
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string Text(const val& object, const char* key, const char* otherwise) {
    const val v = object[key];
    return v.isString() ? v.as<std::string>() : std::string(otherwise);
}

int Number(const val& object, const char* key, int otherwise) {
    const val v = object[key];
    return v.isNumber() ? v.as<int>() : otherwise;
}

// The page's choices from a JavaScript object of veltral-convert's
// spellings: {bits: 16, frac: 15 (or none, the default), code: "sm", mode: "round", overflow:
// "saturate", format: "hex", eol: "crlf", header: false, name: "",
// cType: "unsigned", radix: "hex", byteOrder: "little"}; every key may be
// left out for its default.
PageChoices ChoicesOf(const val& object) {
    PageChoices c;
    c.bits = Number(object, "bits", c.bits);
    if (object["frac"].isNumber()) c.fractionBits = object["frac"].as<int>();
    c.code = Text(object, "code", "sm");
    c.mode = Text(object, "mode", "round");
    c.overflow = Text(object, "overflow", "saturate");
    c.format = Text(object, "format", "hex");
    c.eol = Text(object, "eol", "");
    c.header = object["header"].isTrue();
    c.arrayName = Text(object, "name", "");
    c.cType = Text(object, "cType", "unsigned");
    c.radix = Text(object, "radix", "hex");
    c.byteOrder = Text(object, "byteOrder", "little");
    return c;
}

// A copy of `figures` as a Float64Array, which outlives the module's memory.
val Float64Copy(const std::vector<double>& figures) {
    val copy = val::global("Float64Array").new_(figures.size());
    copy.call<void>("set", val(emscripten::typed_memory_view(figures.size(), figures.data())));
    return copy;
}

// A step's outcome: 1 more steps to come, 0 done, -1 failed (error() tells).
constexpr int kMore = 1;
constexpr int kDone = 0;
constexpr int kFailed = -1;

class Table;

// A sample file being loaded.
class Loading {
  public:
    Loading(std::string name, val reader, double size, int threads)
        : name_(name),
          loading_(std::make_shared<JsSampleBytes>(std::move(name), std::move(reader)),
                   static_cast<std::uint64_t>(size), threads) {}

    int step(double bytes) {
        if (failed_) return kFailed;
        try {
            return loading_.step(static_cast<std::size_t>(bytes)) ? kMore : kDone;
        } catch (...) {
            failed_ = true;
            error_ = MessageOf(name_);
            return kFailed;
        }
    }
    std::string error() const { return error_; }
    double bytesRead() const { return static_cast<double>(loading_.bytesRead()); }
    double samples() const { return static_cast<double>(loading_.samples()); }
    Table* table();

  private:
    std::string name_;
    SampleLoading loading_;
    bool failed_ = false;
    std::string error_;
};

// A file being written from a table's samples; choices that make no file
// give a writing that has failed at once.
class Writing {
  public:
    Writing(std::shared_ptr<const SampleTable> table, const val& choices, int threads)
        : table_(std::move(table)) {
        try {
            writing_.emplace(*table_, LayoutOf(ChoicesOf(choices), table_->name()), threads);
        } catch (...) {
            error_ = MessageOf(table_->name());
        }
    }

    int step(double bytes) {
        if (!writing_ || !error_.empty()) return kFailed;
        try {
            return writing_->step(static_cast<std::size_t>(bytes)) ? kMore : kDone;
        } catch (...) {
            error_ = MessageOf(table_->name());
            return kFailed;
        }
    }
    // The last piece, as a view of the module's memory: valid until the
    // next call, so the page copies it (into a Blob) at once.
    val text() const {
        const std::string_view text = writing_ ? writing_->text() : std::string_view();
        return val(emscripten::typed_memory_view(
            text.size(), reinterpret_cast<const std::uint8_t*>(text.data())));
    }
    std::string error() const { return error_; }
    double samplesWritten() const {
        return writing_ ? static_cast<double>(writing_->samplesWritten()) : 0.0;
    }
    std::string overflowSummary() const { return writing_ ? writing_->overflowSummary() : ""; }

  private:
    std::shared_ptr<const SampleTable> table_;
    std::optional<OutputWriting> writing_;
    std::string error_;
};

// The quantization report of a table's samples, made a piece at a time.
class Reporting {
  public:
    Reporting(std::shared_ptr<const SampleTable> table, const val& choices)
        : table_(std::move(table)) {
        try {
            report_.emplace(*table_, WordsOf(ChoicesOf(choices)));
        } catch (...) {
            error_ = MessageOf(table_->name());
        }
    }

    int step(double samples) {
        if (!report_ || !error_.empty()) return kFailed;
        try {
            return report_->step(static_cast<std::uint64_t>(samples)) ? kMore : kDone;
        } catch (...) {
            error_ = MessageOf(table_->name());
            return kFailed;
        }
    }
    std::string text() const { return report_ ? report_->text() : ""; }
    std::string error() const { return error_; }

  private:
    std::shared_ptr<const SampleTable> table_;
    std::optional<PageReport> report_;
    std::string error_;
};

// The loaded samples.
class Table {
  public:
    explicit Table(std::shared_ptr<const SampleTable> table) : table_(std::move(table)) {}

    double count() const { return static_cast<double>(table_->count()); }
    std::string name() const { return table_->name(); }

    // Grid lines of rows first+1 .. first+count in the word of `choices`
    // (row, DEC text, hex and binary text, tab-separated, LF), or the
    // message for choices that make no word.
    val rows(double first, double count, const val& choices) const {
        val result = val::object();
        try {
            const PageWords words = WordsOf(ChoicesOf(choices));
            result.set("text", GridRows(*table_, static_cast<std::uint64_t>(first),
                                        static_cast<std::uint64_t>(count), words));
        } catch (...) {
            result.set("error", MessageOf(table_->name()));
        }
        return result;
    }

    // {line, token} of sample `index`.
    val place(double index) const {
        val result = val::object();
        try {
            const SamplePlace p = table_->place(static_cast<std::uint64_t>(index));
            result.set("line", static_cast<double>(p.line));
            result.set("token", p.token);
        } catch (...) {
            result.set("error", MessageOf(table_->name()));
        }
        return result;
    }

    // --frac auto: {frac, fits, note} with veltral-convert's note ("--frac
    // auto: 13 fraction bits; largest magnitude 2.5 at sine.dat:7"); fits is
    // false when even the least fraction bits leave a sample outside the
    // range, which frac then is.
    val chooseFraction(const val& choices) const {
        val result = val::object();
        try {
            PageChoices c = ChoicesOf(choices);
            c.fractionBits.reset();
            const PageWords words = WordsOf(c);
            const FractionChoice choice = ChooseFraction(*table_, words);
            result.set("frac", choice.fractionBits);
            result.set("fits", choice.fits);
            result.set("note", choice.note);
        } catch (...) {
            result.set("error", MessageOf(table_->name()));
        }
        return result;
    }

    // The writing of the output file of `choices`, its lines on `threads`.
    Writing* writing(const val& choices, int threads) const {
        return new Writing(table_, choices, threads);
    }
    // The report's making for the words of `choices`.
    Reporting* reporting(const val& choices) const { return new Reporting(table_, choices); }

    // The plot's figures of samples first .. last-1 in `columns` columns,
    // kPlotFigures numbers a column (see PlotColumns).
    val plot(double first, double last, int columns, const val& choices) const {
        try {
            const PageWords words = WordsOf(ChoicesOf(choices));
            return Float64Copy(PlotColumns(*table_, static_cast<std::uint64_t>(first),
                                           static_cast<std::uint64_t>(last), columns, words));
        } catch (...) {
            return val::null();
        }
    }

    // The responses of the samples as FIR taps and of their words on
    // `points` points: {frequency, values, quantized, difference} in dB as
    // Float64Arrays, the figures' line and veltral-convert --response's
    // text (LF line ends); or {error}.
    val response(double points, const val& choices) const {
        val result = val::object();
        try {
            const ResponseComparison c =
                ResponseOf(*table_, WordsOf(ChoicesOf(choices)), static_cast<std::size_t>(points));
            result.set("frequency", Float64Copy(c.frequencies));
            result.set("values", Float64Copy(c.valuesDb));
            result.set("quantized", Float64Copy(c.quantizedDb));
            result.set("difference", Float64Copy(c.differenceDb));
            result.set("figures", ResponseFiguresText(FiguresOf(c)));
            std::string text;
            for (std::size_t k = 0; k < c.frequencies.size(); ++k) {
                text += ResponseLine(c, k);
                text += '\n';
            }
            result.set("text", text);
        } catch (...) {
            result.set("error", MessageOf(table_->name()));
        }
        return result;
    }

  private:
    std::shared_ptr<const SampleTable> table_;
};

Table* Loading::table() { return new Table(std::shared_ptr<const SampleTable>(loading_.take())); }

// One typed value as the Value window and veltral-convert --value convert
// it: {text: "0x0CCD 0000110011001101"}, {} for text that is no value (yet),
// or {error} for a value that does not fit where overflow is an error.
val TypedValueLine(const std::string& text, const val& choices) {
    val result = val::object();
    try {
        const PageWords words = WordsOf(ChoicesOf(choices));
        const std::optional<double> x = TypedValue(text, words.word.isDefault());
        if (!x) return result;
        result.set("text", ValueLine(*x, text, words));
    } catch (const ConvertError&) {
        // Text that is not a number changes nothing.
    } catch (...) {
        result.set("error", MessageOf(""));
    }
    return result;
}

// The threads the module can work on: the machine's cores (at most 8) in
// the build on threads, which needs a page of cross-origin isolation; 1
// otherwise.
int ThreadCount() {
#ifdef __EMSCRIPTEN_PTHREADS__
    return DefaultThreadCount();
#else
    return 1;
#endif
}

// Every output format as veltral-convert has it, in the order of its
// --help: [{name, summary, takes: {header, name, cType, radix, byteOrder}}].
val Formats() {
    val formats = val::array();
    for (const FormatRow& row : FormatRows()) {
        val takes = val::object();
        takes.set("header", Takes(row, LayoutOption::Header));
        takes.set("name", Takes(row, LayoutOption::ArrayName));
        takes.set("cType", Takes(row, LayoutOption::CType));
        takes.set("radix", Takes(row, LayoutOption::Radix));
        takes.set("byteOrder", Takes(row, LayoutOption::ByteOrder));
        val format = val::object();
        format.set("name", std::string(row.name));
        format.set("summary", std::string(row.summary));
        format.set("takes", takes);
        formats.call<void>("push", format);
    }
    return formats;
}

std::string DownloadNameOf(const std::string& format, const std::string& sampleName) {
    const std::optional<MemoryFormat> f = ParseMemoryFormat(format);
    return f ? DownloadName(*f, sampleName) : std::string();
}

// The page reads "." as the decimal point, as the window does.
const bool kSeparatorSet = (SetDecimalSeparator('.'), true);

}  // namespace
}  // namespace veltral::web

EMSCRIPTEN_BINDINGS(veltral) {
    using namespace emscripten;
    using namespace veltral::web;
    class_<Loading>("Loading")
        .constructor<std::string, val, double, int>()
        .function("step", &Loading::step)
        .function("error", &Loading::error)
        .function("bytesRead", &Loading::bytesRead)
        .function("samples", &Loading::samples)
        .function("table", &Loading::table, allow_raw_pointers());
    class_<Table>("Table")
        .function("count", &Table::count)
        .function("name", &Table::name)
        .function("rows", &Table::rows)
        .function("place", &Table::place)
        .function("chooseFraction", &Table::chooseFraction)
        .function("writing", &Table::writing, allow_raw_pointers())
        .function("reporting", &Table::reporting, allow_raw_pointers())
        .function("plot", &Table::plot)
        .function("response", &Table::response);
    class_<Writing>("Writing")
        .function("step", &Writing::step)
        .function("text", &Writing::text)
        .function("error", &Writing::error)
        .function("samplesWritten", &Writing::samplesWritten)
        .function("overflowSummary", &Writing::overflowSummary);
    class_<Reporting>("Reporting")
        .function("step", &Reporting::step)
        .function("text", &Reporting::text)
        .function("error", &Reporting::error);
    function("typedValue", &TypedValueLine);
    function("downloadName", &DownloadNameOf);
    function("threads", &ThreadCount);
    function("formats", &Formats);
}
