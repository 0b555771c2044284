// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/sample_conversion.h"

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/ordered_pipeline.h"
#include "engine/record_seams.h"
#include "engine/sample_errors.h"
#include "engine/sample_scan.h"
#include "engine/text_buffer.h"
#include "engine/text_chunk_reader.h"
#include "files/sample_reader.h"
#include "formats/intel_hex_run.h"
#include "formats/word_lines.h"
#include "words/encoder.h"
#include "words/row_digits.h"
#include "words/shown_token.h"
#include "words/token_dec_text.h"

namespace veltral {

void ConversionSink::text(std::size_t, std::string_view) {}
void ConversionSink::words(std::span<const double>, std::span<const std::uint64_t>) {}
void ConversionSink::progress(std::uint64_t) {}

namespace {

// A chunk's text output is handed on when it comes within a line of
// kTextCap (all outputs together), its words when there are this many.
constexpr std::size_t kWordCap = std::size_t{1} << 15;
// The most line formats one conversion writes (the three result files).
constexpr std::size_t kMaxLineOutputs = 3;

// The window's word by the window's own encoder, which tells the samples
// it saturates.
struct WindowEncode {
    LimitMode mode;
    OverflowTally& overflows;
    bool operator()(double value, std::string_view, std::size_t line, std::uint64_t& word) {
        bool saturated = false;
        const int magnitude = EncodeMagnitude(value, mode, saturated);
        if (saturated) [[unlikely]]
            overflows.add(line);
        word = static_cast<std::uint64_t>(CodeWord(magnitude));
        return true;
    }
};

// Any word by the quantizer; an overflow is a fault where it is an error;
// the report, when there is one, takes every sample, the tally otherwise
// every one that overflowed.
struct QuantizeEncode {
    const Quantizer& quantizer;
    SampleFault& fault;
    QuantizationReport* report;
    OverflowTally& overflows;
    bool operator()(double value, std::string_view token, std::size_t line, std::uint64_t& word) {
        const QuantizedValue q = quantizer(value);
        if (q.overflowed) [[unlikely]] {
            if (quantizer.overflow() == OverflowMode::Error) {
                fault.set(SampleFault::Kind::DoesNotFit, line, token);
                return false;
            }
            if (report == nullptr) overflows.add(line);
        }
        if (report != nullptr) report->add(value, q, line, token);
        word = q.word;
        return true;
    }
};

// I/Q pairs by the quantizer: the I values (at even places in the file)
// go to `report`, the Q values to `qReport`; the last sample's line and
// token are kept, for an odd count.
struct PairQuantizeEncode {
    QuantizeEncode encode;
    QuantizationReport* iReport;
    QuantizationReport* qReport;
    std::uint64_t place;  // of the next sample in the file, from 0
    std::size_t& lastLine;
    std::string_view& lastToken;
    bool operator()(double value, std::string_view token, std::size_t line, std::uint64_t& word) {
        encode.report = (place++ & 1) != 0 ? qReport : iReport;
        lastLine = line;
        lastToken = token;
        return encode(value, token, line, word);
    }
};

// For the fraction's choice, which needs no word.
struct NoEncode {
    bool operator()(double, std::string_view, std::size_t, std::uint64_t&) const noexcept {
        return true;
    }
};

// The same for pairs, keeping the last sample's line and token.
struct PairNoEncode {
    std::size_t& lastLine;
    std::string_view& lastToken;
    bool operator()(double, std::string_view token, std::size_t line, std::uint64_t&) noexcept {
        lastLine = line;
        lastToken = token;
        return true;
    }
};

// What a visitor of ScanSamples says: an emitter's room, or its own Take.
constexpr Take TakeOf(bool room) noexcept { return room ? Take::Next : Take::Full; }
constexpr Take TakeOf(Take take) noexcept { return take; }

bool IsWindowEncoding(const SampleConversion& conversion) {
    return conversion.word.isDefault() && !conversion.report &&
           (conversion.mode == RoundingMode::Round || conversion.mode == RoundingMode::Trunc) &&
           conversion.overflow == OverflowMode::Saturate;
}

class ConversionJob : public PipelineJob {
  public:
    ConversionJob(ByteSource& source, const SampleConversion& conversion, ConversionSink& sink,
                  const EngineOptions& engine)
        : conversion_(conversion),
          sink_(sink),
          reader_(source, engine.chunkBytes, conversion.separator, conversion.fillChunks),
          quantizer_(conversion.word, conversion.mode, conversion.overflow),
          slots_(OrderedPipeline::SlotsFor(engine.threads)),
          records_(conversion.writer != nullptr ? conversion.writer->intelHexLayout() : nullptr),
          seams_(conversion.writer) {
        if (conversion.lines.size() > kMaxLineOutputs) {
            throw std::invalid_argument("more line outputs than a conversion writes");
        }
        if (conversion.writer != nullptr && !conversion.lines.empty()) {
            throw std::invalid_argument("a writer's words and line outputs at once");
        }
        for (const MemoryLayout& layout : conversion.lines) {
            needsRows_ = needsRows_ || layout.format == MemoryFormat::Grid;
        }
        // A writer's words know their place from their rows, pairs their
        // parts from theirs.
        needsRows_ = needsRows_ || conversion.writer != nullptr || conversion.pairs;
        if (conversion.report)
            result_.report.emplace(conversion.word, conversion.mode, conversion.overflow);
        if (conversion.report && conversion.pairs)
            result_.qReport.emplace(conversion.word, conversion.mode, conversion.overflow);
        if (conversion.chooseFraction) result_.fractionChooser.emplace();
        process_ = PickProcess();
    }

    // After the last chunk: the end of the words' text, and the Q the last
    // pair lacks.
    void finish() {
        seams_.finish(sink_);
        if (conversion_.pairs && result_.samples % 2 != 0) {
            throw UnpairedSampleError(lastToken_, lastLine_);
        }
    }

    ConversionResult takeResult() {
        if (result_.report) result_.overflows = result_.report->overflows();
        return std::move(result_);
    }

    bool produce(std::size_t index) override {
        Slot& slot = slots_[index];
        if (!slot.buffer) allocate(slot);
        if (!reader_.next(slot.buffer.get(), slot.chunk)) return false;
        // The lookahead past the last token holds known bytes (the reader
        // has taken what it carries over out of the buffer).
        if (!slot.chunk.longToken) {
            char* const end = slot.buffer.get() + (slot.chunk.end - slot.buffer.get());
            std::memset(end, ' ', kTokenLookahead);
        }
        slot.cursor = ScanCursor(slot.chunk);
        slot.started = false;
        slot.finished = false;
        slot.samples = slot.delivered = 0;
        slot.fault = SampleFault{};
        return true;
    }

    bool inputEnded() const noexcept override { return reader_.ended(); }
    void cancel() noexcept override { reader_.cancel(); }

    Step process(std::size_t index, ChunkOrder& order) override {
        return (this->*process_)(slots_[index], order);
    }

    void deliver(std::size_t index) override {
        Slot& slot = slots_[index];
        if (records_ != nullptr) seams_.handOnHead(slot.records, slot.finished, sink_);
        for (std::size_t i = 0; i < TextOutputs(); ++i) slot.texts[i].handOn(sink_, i);
        if (!slot.words.empty()) {
            if (slot.values.empty()) slot.values.resize(slot.words.size(), 0.0);
            sink_.words(slot.values, slot.words);
            slot.words.clear();
            slot.values.clear();
        }
        if (slot.report) {
            result_.report->merge(*slot.report, lines_);
            slot.report.reset();
        }
        if (slot.qReport) {
            result_.qReport->merge(*slot.qReport, lines_);
            slot.qReport.reset();
        }
        if (conversion_.pairs && slot.samples > slot.delivered) {
            lastLine_ = lines_ + slot.lastLine;
            lastToken_ = slot.lastToken;
        }
        if (slot.chooser) {
            result_.fractionChooser->merge(*slot.chooser, lines_);
            slot.chooser.reset();
        }
        if (slot.overflows.count() != 0) {
            result_.overflows.merge(slot.overflows, lines_);
            slot.overflows = OverflowTally{};
        }
        result_.samples += slot.samples - slot.delivered;
        slot.delivered = slot.samples;
        const SampleFault& fault = slot.fault;
        if (fault.kind == SampleFault::Kind::NotANumber)
            throw TokenError(fault.token, lines_ + fault.line);
        if (fault.kind == SampleFault::Kind::DoesNotFit) {
            throw SampleRangeError(fault.token, conversion_.word, lines_ + fault.line);
        }
        if (fault.kind == SampleFault::Kind::TooMuchData) IntelHexLayout::tooMuchData();
        if (slot.finished) {
            if (records_ != nullptr) seams_.joinTail(slot.records);
            lines_ += slot.cursor.lines;
            sink_.progress(slot.chunk.endOffset);
        }
    }

  private:
    // On cache lines of its own: each worker changes its slot's texts and
    // counts all the time, which would bounce between cores beside another's.
    struct alignas(64) Slot {
        std::unique_ptr<char[]> buffer;
        TextChunk chunk;
        ScanCursor cursor;
        bool started = false;
        bool finished = false;
        std::uint64_t firstRow = 0;   // the samples before the chunk's
        std::uint64_t samples = 0;    // of the chunk, taken so far
        std::uint64_t delivered = 0;  // of them, handed on so far
        std::array<TextBuffer, kMaxLineOutputs> texts;
        std::vector<double> values;
        std::vector<std::uint64_t> words;
        std::optional<QuantizationReport> report;   // with pairs, the I values'
        std::optional<QuantizationReport> qReport;  // with pairs, the Q values'
        std::optional<FractionChooser> chooser;
        OverflowTally overflows;  // without the report
        // With pairs, the last sample taken, its line in the chunk and its
        // text (kept past the chunk's buffer).
        std::size_t lastLine = 0;
        std::string_view lastTokenView;
        std::string lastToken;
        SampleFault fault;
        ChunkRecords records;  // ihex
    };

    using Process = Step (ConversionJob::*)(Slot&, ChunkOrder&);

    // A slot's buffers, made when it is first used: a small input takes one.
    // Not zeroed, so only the pages written are ever touched. The input's
    // keeps the lookahead of a token's DEC text past its end.
    void allocate(Slot& slot) const {
        slot.buffer.reset(new char[reader_.chunkBytes() + kTokenLookahead]);
        const std::size_t beyond = conversion_.writer == nullptr ? kMaxWordLine
                                   : records_ != nullptr         ? IntelHexRun::kWordTextMax
                                                         : conversion_.writer->wordTextMax();
        for (std::size_t i = 0; i < TextOutputs(); ++i) {
            slot.texts[i].data.reset(new char[TextRoom() + beyond]);
        }
        if (conversion_.words) slot.words.reserve(kWordCap);
        if (conversion_.values) slot.values.reserve(kWordCap);
    }

    // The text outputs: the line formats', or the writer's one.
    std::size_t TextOutputs() const noexcept {
        return conversion_.writer != nullptr ? 1 : conversion_.lines.size();
    }

    // The room for text in each output's buffer before it is handed on.
    std::size_t TextRoom() const noexcept {
        return TextOutputs() == 0 ? 0 : kTextCap / TextOutputs();
    }

    // Lines of every output, written in place into the chunk's own texts;
    // each buffer keeps kMaxWordLine characters beyond its room for the
    // line that fills it.
    struct EmitLines {
        EmitLines(const ConversionJob& job, Slot& slot) : job_(job), slot_(slot) {
            outputs_ = job.conversion_.lines.size();
            for (std::size_t i = 0; i < outputs_; ++i) {
                char* const data = slot.texts[i].data.get();
                at_[i] = data + slot.texts[i].size;
                limit_[i] = data + job.TextRoom();
            }
        }
        bool operator()(std::uint64_t row, double value, std::uint64_t word, std::size_t,
                        std::string_view) {
            bool room = true;
            for (std::size_t i = 0; i < outputs_; ++i) {
                const MemoryLayout& layout = job_.conversion_.lines[i];
                at_[i] =
                    PutWordLine(at_[i], layout.format, row, value, word, layout.word, layout.eol,
                                job_.conversion_.separator, layout.complex != ComplexLayout::None);
                room = room && at_[i] < limit_[i];
            }
            return room;
        }
        void done() {
            for (std::size_t i = 0; i < outputs_; ++i) {
                slot_.texts[i].size = static_cast<std::size_t>(at_[i] - slot_.texts[i].data.get());
            }
        }

        const ConversionJob& job_;
        Slot& slot_;
        std::size_t outputs_ = 0;
        std::array<char*, kMaxLineOutputs> at_{};
        std::array<char*, kMaxLineOutputs> limit_{};
    };
    // The text of a conversion's one line output, written in place, the
    // lines of 16-bit words inline.
    struct OneOutput {
        OneOutput(const ConversionJob& job, Slot& slot)
            : slot_(slot),
              eol_(job.conversion_.lines[0].eol),
              at_(slot.texts[0].data.get() + slot.texts[0].size),
              limit_(slot.texts[0].data.get() + job.TextRoom()) {}
        void done() {
            slot_.texts[0].size = static_cast<std::size_t>(at_ - slot_.texts[0].data.get());
        }

        Slot& slot_;
        LineEnd eol_;
        char* at_;
        char* limit_;
    };
    // HEX lines: the default output.
    struct EmitFourDigitHex : OneOutput {
        using OneOutput::OneOutput;
        bool operator()(std::uint64_t, double, std::uint64_t word, std::size_t, std::string_view) {
            at_ = PutFourDigitHexLine(at_, word, eol_);
            return at_ < limit_;
        }
    };
    struct EmitSixteenBitTable : OneOutput {
        using OneOutput::OneOutput;
        bool operator()(std::uint64_t, double value, std::uint64_t word, std::size_t,
                        std::string_view) {
            at_ = PutSixteenBitTableFields(PutFixed6(at_, value), word, eol_);
            return at_ < limit_;
        }
    };
    // Grid lines, the row numbers counted in their text.
    struct EmitSixteenBitGrid : OneOutput {
        EmitSixteenBitGrid(const ConversionJob& job, Slot& slot)
            : OneOutput(job, slot),
              separator_(job.conversion_.separator),
              longToken_(slot.chunk.longToken),
              row_(slot.firstRow + slot.samples + 1) {}
        bool operator()(std::uint64_t, double value, std::uint64_t word, std::size_t,
                        std::string_view token) {
            at_ = PutSixteenBitGridFields(row_.put(at_), value,
                                          longToken_ ? std::string_view() : token, word, separator_,
                                          eol_);
            row_.next();
            return at_ < limit_;
        }

        char separator_;
        bool longToken_;  // not in the chunk's buffer, so without its lookahead
        RowDigits row_;
    };
    // A memory file's words, written in place by its writer, each knowing
    // its place from its row; the buffer keeps wordTextMax() characters
    // beyond its room for the word that fills it.
    struct EmitWordText {
        EmitWordText(const ConversionJob& job, Slot& slot)
            : writer_(*job.conversion_.writer),
              slot_(slot),
              at_(slot.texts[0].data.get() + slot.texts[0].size),
              limit_(slot.texts[0].data.get() + job.TextRoom()) {}
        bool operator()(std::uint64_t row, double value, std::uint64_t word, std::size_t,
                        std::string_view) {
            at_ = writer_.putWord(at_, row, value, word);
            return at_ < limit_;
        }
        void done() {
            slot_.texts[0].size = static_cast<std::size_t>(at_ - slot_.texts[0].data.get());
        }

        const MemoryFileWriter& writer_;
        Slot& slot_;
        char* at_;
        char* limit_;
    };
    // An Intel HEX file's words, laid out by the chunk's run of them; the
    // buffer keeps a word's most text beyond its room.
    struct EmitRecords {
        EmitRecords(const ConversionJob& job, Slot& slot)
            : run_(*slot.records.run),
              wordBytes_(static_cast<std::uint64_t>(job.records_->wordBytes())),
              slot_(slot),
              at_(slot.texts[0].data.get() + slot.texts[0].size),
              limit_(slot.texts[0].data.get() + job.TextRoom()) {}
        Take operator()(std::uint64_t, double, std::uint64_t word, std::size_t line,
                        std::string_view token) {
            if (!IntelHexLayout::holds(run_.address() + wordBytes_)) [[unlikely]] {
                slot_.fault.set(SampleFault::Kind::TooMuchData, line, token);
                return Take::Fault;
            }
            at_ = run_.put(at_, word);
            return at_ < limit_ ? Take::Next : Take::Full;
        }
        void done() {
            slot_.texts[0].size = static_cast<std::size_t>(at_ - slot_.texts[0].data.get());
        }

        IntelHexRun& run_;
        std::uint64_t wordBytes_;
        Slot& slot_;
        char* at_;
        char* limit_;
    };
    struct EmitWords {
        EmitWords(const ConversionJob& job, Slot& slot)
            : values_(job.conversion_.values), slot_(slot) {}
        bool operator()(std::uint64_t, double value, std::uint64_t word, std::size_t,
                        std::string_view) {
            slot_.words.push_back(word);
            if (values_) slot_.values.push_back(value);
            return slot_.words.size() < kWordCap;
        }
        void done() {}

        bool values_;
        Slot& slot_;
    };
    struct EmitChoice {
        EmitChoice(const ConversionJob&, Slot& slot) : chooser_(*slot.chooser) {}
        bool operator()(std::uint64_t, double value, std::uint64_t, std::size_t line,
                        std::string_view) {
            chooser_.add(value, line);
            return true;
        }
        void done() {}

        FractionChooser& chooser_;
    };

    Process PickProcess() const {
        if (conversion_.chooseFraction) {
            return conversion_.pairs ? &ConversionJob::processWith<PairNoEncode, EmitChoice>
                                     : &ConversionJob::processWith<NoEncode, EmitChoice>;
        }
        if (conversion_.pairs) return PickEmitter<PairQuantizeEncode>();
        const bool window = IsWindowEncoding(conversion_);
        // One line output of 16-bit words (of 13 to 16 bits for HEX), inline.
        const MemoryLayout* const only =
            conversion_.lines.size() == 1 ? &conversion_.lines[0] : nullptr;
        const MemoryFormat alone =
            only != nullptr && only->word.bits == 16 ? only->format : MemoryFormat::Values;
        if (only != nullptr && only->format == MemoryFormat::Hex && only->word.hexDigits() == 4) {
            return window ? &ConversionJob::processWith<WindowEncode, EmitFourDigitHex>
                          : &ConversionJob::processWith<QuantizeEncode, EmitFourDigitHex>;
        }
        if (alone == MemoryFormat::Grid) {
            return window ? &ConversionJob::processWith<WindowEncode, EmitSixteenBitGrid>
                          : &ConversionJob::processWith<QuantizeEncode, EmitSixteenBitGrid>;
        }
        if (alone == MemoryFormat::Table) {
            return window ? &ConversionJob::processWith<WindowEncode, EmitSixteenBitTable>
                          : &ConversionJob::processWith<QuantizeEncode, EmitSixteenBitTable>;
        }
        if (records_ != nullptr) {
            return window ? &ConversionJob::processWith<WindowEncode, EmitRecords>
                          : &ConversionJob::processWith<QuantizeEncode, EmitRecords>;
        }
        if (conversion_.writer != nullptr) {
            return window ? &ConversionJob::processWith<WindowEncode, EmitWordText>
                          : &ConversionJob::processWith<QuantizeEncode, EmitWordText>;
        }
        if (!conversion_.lines.empty()) {
            return window ? &ConversionJob::processWith<WindowEncode, EmitLines>
                          : &ConversionJob::processWith<QuantizeEncode, EmitLines>;
        }
        return window ? &ConversionJob::processWith<WindowEncode, EmitWords>
                      : &ConversionJob::processWith<QuantizeEncode, EmitWords>;
    }

    // Pairs: the general emitters, by the pairs' encoder.
    template <typename Encoder>
    Process PickEmitter() const {
        if (records_ != nullptr) return &ConversionJob::processWith<Encoder, EmitRecords>;
        if (conversion_.writer != nullptr)
            return &ConversionJob::processWith<Encoder, EmitWordText>;
        if (!conversion_.lines.empty()) return &ConversionJob::processWith<Encoder, EmitLines>;
        return &ConversionJob::processWith<Encoder, EmitWords>;
    }

    template <typename Encoder>
    Encoder MakeEncoder(Slot& slot) const {
        if constexpr (std::is_same_v<Encoder, WindowEncode>) {
            return WindowEncode{
                conversion_.mode == RoundingMode::Round ? LimitMode::Round : LimitMode::Trunc,
                slot.overflows};
        } else if constexpr (std::is_same_v<Encoder, QuantizeEncode>) {
            return QuantizeEncode{quantizer_, slot.fault, slot.report ? &*slot.report : nullptr,
                                  slot.overflows};
        } else if constexpr (std::is_same_v<Encoder, PairQuantizeEncode>) {
            return PairQuantizeEncode{MakeEncoder<QuantizeEncode>(slot),
                                      slot.report ? &*slot.report : nullptr,
                                      slot.qReport ? &*slot.qReport : nullptr,
                                      slot.firstRow + slot.samples,
                                      slot.lastLine,
                                      slot.lastTokenView};
        } else if constexpr (std::is_same_v<Encoder, PairNoEncode>) {
            return PairNoEncode{slot.lastLine, slot.lastTokenView};
        } else {
            return NoEncode{};
        }
    }

    template <typename Encoder, typename Emitter>
    Step processWith(Slot& slot, ChunkOrder& order) {
        if (!slot.started) {
            slot.started = true;
            if (needsRows_) {
                if (order.parallel()) {
                    order.publishCount(CountTokens(slot.chunk));
                    slot.firstRow = order.itemsBefore();
                } else {
                    slot.firstRow = result_.samples;  // every chunk before is delivered
                }
            }
            if (records_ != nullptr) slot.records.start(*records_, slot.firstRow);
        }
        if (conversion_.report && !slot.report) {
            slot.report.emplace(conversion_.word, conversion_.mode, conversion_.overflow);
        }
        if (conversion_.report && conversion_.pairs && !slot.qReport) {
            slot.qReport.emplace(conversion_.word, conversion_.mode, conversion_.overflow);
        }
        if (conversion_.chooseFraction && !slot.chooser) slot.chooser.emplace();
        Encoder encode = MakeEncoder<Encoder>(slot);
        Emitter emit(*this, slot);
        std::uint64_t row = slot.firstRow + slot.samples;
        const ScanEnd end =
            ScanSamples(slot.chunk, slot.cursor, conversion_.separator, slot.fault,
                        [&](double value, std::string_view token, std::size_t line) {
                            std::uint64_t word = 0;
                            if (!encode(value, token, line, word)) return Take::Fault;
                            const Take take = TakeOf(emit(row + 1, value, word, line, token));
                            if (take != Take::Fault) ++row;
                            return take;
                        });
        emit.done();
        if (conversion_.pairs && row != slot.firstRow + slot.samples) {
            slot.lastToken.assign(slot.lastTokenView.substr(0, kTokenTextKept));
        }
        slot.samples = row - slot.firstRow;
        slot.finished = end != ScanEnd::Full;
        return slot.finished ? Step::Done : Step::Full;
    }

    const SampleConversion& conversion_;
    ConversionSink& sink_;
    TextChunkReader reader_;
    Quantizer quantizer_;
    bool needsRows_ = false;
    std::vector<Slot> slots_;
    const IntelHexLayout* records_;  // ihex: the words laid out in runs
    Process process_ = nullptr;
    // Delivery's own, on the calling thread.
    RecordSeams seams_;
    ConversionResult result_;
    std::size_t lines_ = 0;  // line feeds before the chunk being delivered
    std::size_t lastLine_ = 0;  // pairs: of the last sample delivered
    std::string lastToken_;
};

}  // namespace

ConversionResult ConvertSamples(ByteSource& source, const SampleConversion& conversion,
                                ConversionSink& sink, const EngineOptions& engine) {
    const EngineOptions checked = Checked(engine);
    ConversionJob job(source, conversion, sink, checked);
    OrderedPipeline::Run(job, checked.threads);
    job.finish();
    return job.takeResult();
}

}  // namespace veltral
