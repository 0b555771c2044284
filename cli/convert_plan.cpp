// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_plan.h"

#include "files/file_name.h"
#include "files/unnamed_file.h"
#include "formats/array_names.h"
#include "formats/result_files.h"

namespace veltral::cli {
namespace {

using Job = ConvertPlan::Job;

// The job the choices ask for, or the usage error of options that do not
// go with it.
std::string ChooseJob(const ConvertChoices& c, Job& job) {
    if (c.decode && c.responsePoints) return "--response takes no --decode";
    if (c.decode) {
        if (c.stats || c.all || c.autoFraction) {
            return "--decode takes no --stats, --all or --frac auto";
        }
        if (!c.values.empty()) {
            if (c.file || c.inputFormat || c.format || c.output || c.eol) {
                return "--decode --value takes no file, -i, format, output or line end";
            }
            job = Job::DecodeValues;
            return "";
        }
        if (!c.inputFormat) return "--decode needs -i FORMAT or --value";
        job = Job::DecodeFile;
        return "";
    }
    if (c.inputFormat) return "-i needs --decode";
    if (c.responsePoints) {
        if (!c.values.empty() || c.all || c.format) {
            return "--response takes no --value, --all or format";
        }
        job = Job::Response;
        return "";
    }
    if (!c.values.empty()) {
        if (c.file || c.all || c.format || c.output || c.eol || c.stats) {
            return "--value takes no file, format, output, line end or --stats";
        }
        if (c.autoFraction) return "--frac auto takes no --value";
        job = Job::Values;
    } else if (c.all) {
        if (c.file || c.format || c.output) return "--all takes no other file, format or output";
        if (*c.all == "-") return "--all needs a named file";
        job = Job::All;
    } else {
        job = Job::ConvertFile;
    }
    return "";
}

MemoryLayout LayoutOf(const ConvertChoices& c, const ConvertPlan& plan, MemoryFormat format) {
    MemoryLayout layout;
    layout.format = format;
    layout.word = plan.word;
    layout.mode = plan.mode;
    layout.overflow = plan.overflow;
    layout.eol = c.eol.value_or(DefaultLineEnd(format));
    layout.header = c.header;
    layout.arrayName = c.arrayName.empty() ? ArrayNameFor(format, plan.input) : c.arrayName;
    layout.byteOrder = c.byteOrder.value_or(ByteOrder::Little);
    layout.radix = c.radix;
    layout.cType = c.cType;
    layout.vhdlType = c.vhdlType;
    layout.complex = c.complex;
    return layout;
}

}  // namespace

void ConvertPlan::useFractionBits(int bits) {
    word.fractionBits = bits;
    output.layout.word.fractionBits = bits;
    for (OutputPlan& file : resultFiles) file.layout.word.fractionBits = bits;
}

std::string MakeConvertPlan(const ConvertChoices& c, const Terminals& terminals,
                            ConvertPlan& plan) {
    if (std::string fault = ChooseJob(c, plan.job); !fault.empty()) return fault;
    plan.input = c.all.value_or(c.file.value_or("-"));
    plan.inputFormat = c.inputFormat.value_or(MemoryFormat::Hex);
    plan.inputByteOrder = c.byteOrder.value_or(ByteOrder::Little);
    plan.word = c.wordWithFraction();
    plan.mode = c.mode;
    plan.overflow = c.overflow;
    plan.chooseFraction = c.autoFraction;
    plan.complex = c.complex;

    plan.output.file = c.output && *c.output != "-" ? *c.output : "";
    plan.output.layout = LayoutOf(c, plan, c.outputFormat());
    plan.output.holdUntilAllFit =
        plan.output.file.empty() &&
        ((plan.overflow == OverflowMode::Error && plan.job != Job::DecodeFile) ||
         plan.complex != ComplexLayout::None);
    if (plan.job == Job::All) {
        for (const ResultKind kind : {ResultKind::Hex, ResultKind::Bin, ResultKind::Table}) {
            plan.resultFiles.push_back(
                {DefaultResultName(plan.input, kind), LayoutOf(c, plan, ResultFormat(kind))});
        }
    }
    plan.values = c.values;
    plan.responsePoints = c.responsePoints.value_or(0);
    // Response lines end as the values' do.
    if (plan.job == Job::Response) plan.output.layout.eol = c.eol.value_or(LineEnd::Lf);

    // Typed input is converted as it comes, on one thread.
    plan.engine.threads = terminals.standardInput && plan.input == "-" ? 1 : c.threads;
    plan.engine.chunkBytes = c.chunkBytes;
    plan.spoolFolder = plan.output.file.empty() ? TemporaryFolder() : FolderOf(plan.output.file);
    plan.stats = c.stats;
    plan.quiet = c.quiet;
    plan.progress = terminals.standardError;
    return "";
}

}  // namespace veltral::cli
