// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_command.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "analysis/response_comparison.h"
#include "analysis/response_text.h"
#include "decode_command.h"
#include "engine/sample_conversion.h"
#include "engine/sample_count.h"
#include "engine/sample_errors.h"
#include "engine/stream_prefetch.h"
#include "files/descriptor.h"
#include "files/file_error.h"
#include "files/input_copy.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/sample_reader.h"
#include "files/signal_cleanup.h"
#include "formats/result_files.h"
#include "formats/word_reader.h"
#include "progress_line.h"
#include "word_output.h"
#include "words/decimal_separator.h"
#include "words/number_text.h"
#include "words/overflow_tally.h"
#include "words/typed_value.h"
#include "words/word_text.h"
#include "words/word_value.h"

namespace veltral::cli {
namespace {

// The samples to convert: a named file, or standard input; one that is read
// twice (--frac auto) is first copied when it cannot seek.
class SampleInput {
  public:
    SampleInput(const ConvertPlan& plan, bool twice) : name_(plan.input) {
        if (plan.input != "-") file_.emplace(plan.input);
        fd_ = file_ ? file_->fd() : StandardInputDescriptor();
        size_ = file_ ? file_->size() : FileSizeFromItsStart(fd_);
        if (twice && size_ < 0) {
            copy_.emplace(fd_, name_, plan.spoolFolder);
            fd_ = copy_->fd();
            size_ = static_cast<std::int64_t>(copy_->size());
        }
    }
    std::int64_t size() const noexcept { return size_; }
    // A regular file (or a copy) is read in whole chunks; a stream as it comes.
    bool isFile() const noexcept { return size_ >= 0; }
    void rewind() const { RewindInput(fd_, name_); }
    // The samples of a file, counted ahead of its conversion, which then
    // starts at its beginning.
    std::uint64_t countSamples(const EngineOptions& engine) const {
        const std::uint64_t count =
            CountSamples(fd_, static_cast<std::uint64_t>(size_), name_, engine.threads);
        rewind();
        return count;
    }
    // The samples' bytes from where the input stands. A stream converted on
    // several threads is read ahead on a thread of its own, which a fault
    // can stop at once (StreamPrefetch).
    std::unique_ptr<ByteSource> source(const EngineOptions& engine) const {
        if (!isFile() && engine.threads > 1) return std::make_unique<StreamPrefetch>(fd_, name_);
        return std::make_unique<InputFile>(InputFile::Borrowed(fd_, name_));
    }

  private:
    std::string name_;
    std::optional<InputFile> file_;
    std::optional<InputCopy> copy_;
    int fd_ = -1;
    std::int64_t size_ = -1;
};

// What the engine makes of every sample for the plan.
SampleConversion ConversionFor(const ConvertPlan& plan, const SampleInput& input) {
    SampleConversion conversion;
    conversion.word = plan.word;
    conversion.mode = plan.mode;
    conversion.overflow = plan.overflow;
    conversion.report = plan.stats;
    conversion.fillChunks = input.isFile();
    conversion.pairs = plan.complex != ComplexLayout::None;
    return conversion;
}

// The progress of the first reading, for --frac auto.
class ProgressOnly : public ConversionSink {
  public:
    explicit ProgressOnly(ProgressLine& progress) : progress_(progress) {}
    void progress(std::uint64_t bytes) override { progress_.update(bytes); }

  private:
    ProgressLine& progress_;
};

// --frac auto: reads every sample once, chooses the fraction bits, says so
// on standard error and rewinds the input for the conversion.
void ChooseFraction(ConvertPlan& plan, const SampleInput& input, std::ostream& errors) {
    SampleConversion scan = ConversionFor(plan, input);
    scan.report = false;
    scan.chooseFraction = true;
    FractionChooser chooser;
    {
        const std::unique_ptr<ByteSource> source = input.source(plan.engine);
        ProgressLine progress(errors, plan.progress, input.size());
        ProgressOnly sink(progress);
        chooser = *ConvertSamples(*source, scan, sink, plan.engine).fractionChooser;
    }
    const std::optional<int> chosen = chooser.choose(plan.word, plan.mode);
    plan.useFractionBits(chosen.value_or(WordFormat::kMinFractionBits));
    std::string note = "veltral-convert: --frac auto: " + std::to_string(plan.word.fractionBits) +
                       (plan.word.fractionBits == 1 ? " fraction bit" : " fraction bits");
    if (chooser.largestMagnitudeLine() == 0) {
        note += "; no samples";
    } else {
        note += "; largest magnitude " + ShortestText(chooser.largestMagnitude()) + " at " +
                plan.input + ":" + std::to_string(chooser.largestMagnitudeLine());
        if (!chosen) note += " does not fit";
    }
    errors << note << '\n';
    input.rewind();
}

// After the output: the report when asked for, and unless -q one line on
// the samples that saturated or wrapped. The report is output asked for:
// one that cannot be written (a full disk) is an error.
void PrintReport(const ConversionResult& result, const ConvertPlan& plan, std::ostream& errors) {
    errno = 0;
    if (result.report) errors << result.report->text(result.qReport ? "I" : "");
    if (result.qReport) errors << result.qReport->text("Q");
    if (!plan.quiet) {
        const std::string overflows =
            OverflowSummary(result.overflows, result.samples, plan.overflow);
        if (!overflows.empty()) errors << "veltral-convert: " << overflows << '\n';
    }
    if (result.report && !errors.flush()) {
        throw FileError(FileError::Action::Write, "standard error", errno != 0 ? errno : EIO);
    }
}

// A conversion's input made ready: with --frac auto its fraction bits
// chosen first (a reading of their own), then the source the engine reads
// on its threads, and the progress line of that reading.
class ReadyInput {
  public:
    ReadyInput(ConvertPlan& plan, std::ostream& errors)
        : input_(plan, plan.chooseFraction),
          source_(Prepare(plan, errors)),
          progress_(errors, plan.progress, input_.size()) {}

    const SampleInput& input() const noexcept { return input_; }
    ByteSource& source() noexcept { return *source_; }
    ProgressLine& progress() noexcept { return progress_; }

  private:
    std::unique_ptr<ByteSource> Prepare(ConvertPlan& plan, std::ostream& errors) {
        if (plan.chooseFraction) ChooseFraction(plan, input_, errors);
        return input_.source(plan.engine);
    }

    SampleInput input_;
    std::unique_ptr<ByteSource> source_;
    ProgressLine progress_;
};

void ConvertFile(ConvertPlan plan, std::ostream& errors) {
    ReadyInput ready(plan, errors);
    OutputFile outFile =
        plan.output.file.empty() ? OutputFile::StandardOutput() : OutputFile(plan.output.file);
    WordOutput output(plan.output, plan.spoolFolder, outFile, ready.progress(), plan.engine,
                      ready.input().isFile() ? WordCount::Ahead : WordCount::AsTheyCome);
    SampleConversion conversion = ConversionFor(plan, ready.input());
    output.askFor(conversion);
    if (output.needsCount()) {
        // The header holds the count: a reading of its own first.
        output.setCount(ready.input().countSamples(plan.engine));
    }
    output.begin();
    ConversionResult result;
    try {
        result = ConvertSamples(ready.source(), conversion, output, plan.engine);
    } catch (...) {
        output.keepWritten();
        throw;
    }
    output.finish(result.samples);
    ready.progress().finish();
    PrintReport(result, plan, errors);
}

// The three result files beside the sample file, written in one pass, all
// three or none.
class ResultFilesSink : public ConversionSink {
  public:
    ResultFilesSink(std::vector<OutputFile>& files, ProgressLine& progress)
        : files_(files), progress_(progress) {}
    void text(std::size_t output, std::string_view text) override { files_[output].write(text); }
    void progress(std::uint64_t bytes) override { progress_.update(bytes); }

  private:
    std::vector<OutputFile>& files_;
    ProgressLine& progress_;
};

void WriteAll(ConvertPlan plan, std::ostream& errors) {
    ReadyInput ready(plan, errors);
    std::vector<OutputFile> files;
    SampleConversion conversion = ConversionFor(plan, ready.input());
    for (const OutputPlan& resultFile : plan.resultFiles) {
        files.emplace_back(resultFile.file);
        conversion.lines.push_back(resultFile.layout);
    }
    ResultFilesSink sink(files, ready.progress());
    const ConversionResult result = ConvertSamples(ready.source(), conversion, sink, plan.engine);
    CommitTogether(files);
    ready.progress().finish();
    PrintReport(result, plan, errors);
}

// --response: the samples, and the values of their words, gathered whole.
class ResponseTaps : public ConversionSink {
  public:
    ResponseTaps(const WordFormat& word, ProgressLine& progress)
        : word_(word), progress_(progress) {}
    void words(std::span<const double> values, std::span<const std::uint64_t> words) override {
        values_.insert(values_.end(), values.begin(), values.end());
        for (const std::uint64_t word : words) quantized_.push_back(WordValue(word, word_));
    }
    void progress(std::uint64_t bytes) override { progress_.update(bytes); }
    const std::vector<double>& values() const noexcept { return values_; }
    const std::vector<double>& quantized() const noexcept { return quantized_; }

  private:
    WordFormat word_;
    ProgressLine& progress_;
    std::vector<double> values_;
    std::vector<double> quantized_;
};

// The response of the samples and of their words, a line for each point,
// then (after the report and the line on overflows) its figures on
// standard error unless -q.
void WriteResponse(ConvertPlan plan, std::ostream& errors) {
    ReadyInput ready(plan, errors);
    SampleConversion conversion = ConversionFor(plan, ready.input());
    conversion.words = true;
    conversion.values = true;
    ResponseTaps taps(plan.word, ready.progress());
    const ConversionResult result = ConvertSamples(ready.source(), conversion, taps, plan.engine);
    ready.progress().finish();
    const ResponseComparison comparison =
        CompareResponses(taps.values(), taps.quantized(), plan.responsePoints);
    OutputFile out =
        plan.output.file.empty() ? OutputFile::StandardOutput() : OutputFile(plan.output.file);
    const std::string_view eol = LineEndText(plan.output.layout.eol);
    std::string text;
    for (std::size_t k = 0; k < comparison.frequencies.size(); ++k) {
        text += ResponseLine(comparison, k);
        text += eol;
        if (text.size() >= 1 << 16) {
            out.write(text);
            text.clear();
        }
    }
    out.write(text);
    out.commit();
    PrintReport(result, plan, errors);
    if (!plan.quiet) {
        errors << "veltral-convert: response: " << ResponseFiguresText(FiguresOf(comparison))
               << '\n';
    }
}

// One typed value, as the Value window converts it (TypedValue): no value
// gives an empty line; for the window's word the value is limited to -1..1.
// (The quantizer gives the window encoder's words for the window's word.)
std::string ValueLine(const std::string& text, const ConvertPlan& plan) {
    const std::optional<double> x = TypedValue(text, plan.word.isDefault());
    if (!x) return "";
    const Quantizer quantize(plan.word, plan.mode, plan.overflow);
    const QuantizedValue q = quantize(*x);
    if (q.overflowed && plan.overflow == OverflowMode::Error) {
        throw SampleRangeError(text, plan.word, 0);
    }
    std::string line = "0x";
    AppendHexDigits(line, q.word, plan.word.hexDigits());
    line += ' ';
    AppendBinaryDigits(line, q.word, plan.word.bits);
    return line;
}

}  // namespace

void PrintLines(const std::vector<std::string>& texts,
                const std::function<std::string(const std::string&)>& lineOf) {
    OutputFile out = OutputFile::StandardOutput();
    for (const std::string& text : texts) {
        std::string line;
        try {
            line = lineOf(text);
        } catch (...) {
            out.commit();  // the lines before the bad one stay printed
            throw;
        }
        out.write(line + "\n");
    }
    out.commit();
}

int RunConvert(const ConvertPlan& plan, std::ostream& errors) {
    RemoveTemporariesOnSignals();
    SetDecimalSeparator('.');
    using Job = ConvertPlan::Job;
    try {
        switch (plan.job) {
            case Job::ConvertFile:
                ConvertFile(plan, errors);
                break;
            case Job::All:
                WriteAll(plan, errors);
                break;
            case Job::Values:
                PrintLines(plan.values,
                           [&](const std::string& text) { return ValueLine(text, plan); });
                break;
            case Job::DecodeFile:
                DecodeFile(plan, errors);
                break;
            case Job::DecodeValues:
                DecodeValues(plan);
                break;
            case Job::Response:
                WriteResponse(plan, errors);
                break;
        }
        return 0;
    } catch (const TokenError& e) {
        errors << "veltral-convert: " << LineMessage(plan.input, e.line(), e.what()) << '\n';
    } catch (const WordFileError& e) {
        errors << "veltral-convert: " << LineMessage(plan.input, e.line(), e.what()) << '\n';
    } catch (const UnpairedSampleError& e) {
        errors << "veltral-convert: " << LineMessage(plan.input, e.line(), e.what()) << '\n';
    } catch (const SampleRangeError& e) {
        if (plan.job == Job::Values) {
            errors << "veltral-convert: " << e.what() << '\n';
        } else {
            errors << "veltral-convert: " << LineMessage(plan.input, e.line(), e.what()) << '\n';
        }
    } catch (const std::exception& e) {
        errors << "veltral-convert: " << e.what() << '\n';
    }
    return 1;
}

}  // namespace veltral::cli
