#include "formats/memory_formats.h"

#include "formats/memory_file_writers.h"

namespace veltral {
namespace {

// In the order of the enumerators.
constexpr std::string_view kFormatNames[] = {"grid", "hex",  "bin",     "table", "memh",
                                             "memb", "c",    "coe",     "mif",   "ihex",
                                             "coe-fir", "vhdl", "sv", "values"};

}  // namespace

void MemoryFileWriter::begin(std::string&, std::uint64_t) {}
void MemoryFileWriter::finish(std::string&) {}

std::string_view MemoryFormatName(MemoryFormat format) noexcept {
    return kFormatNames[static_cast<std::size_t>(format)];
}

std::optional<MemoryFormat> ParseMemoryFormat(std::string_view text) noexcept {
    for (std::size_t i = 0; i < std::size(kFormatNames); ++i) {
        if (kFormatNames[i] == text) return static_cast<MemoryFormat>(i);
    }
    return std::nullopt;
}

bool ShowsValues(MemoryFormat format) noexcept {
    return format == MemoryFormat::Grid || format == MemoryFormat::Table;
}

bool HasRadix(MemoryFormat format) noexcept {
    return format == MemoryFormat::Coe || format == MemoryFormat::CoeFir ||
           format == MemoryFormat::Mif;
}

bool HasArrayName(MemoryFormat format) noexcept {
    return format == MemoryFormat::C || format == MemoryFormat::Vhdl ||
           format == MemoryFormat::Sv;
}

LineEnd DefaultLineEnd(MemoryFormat format) noexcept {
    switch (format) {
        case MemoryFormat::Hex:
        case MemoryFormat::Bin:
        case MemoryFormat::Table:
            return LineEnd::CrLf;
        default:
            return LineEnd::Lf;
    }
}

std::unique_ptr<MemoryFileWriter> MakeMemoryFileWriter(const MemoryLayout& layout) {
    switch (layout.format) {
        case MemoryFormat::C:
            return detail::MakeCHeaderWriter(layout);
        case MemoryFormat::Coe:
            return detail::MakeCoeWriter(layout);
        case MemoryFormat::CoeFir:
            return detail::MakeCoeFirWriter(layout);
        case MemoryFormat::Mif:
            return detail::MakeMifWriter(layout);
        case MemoryFormat::Ihex:
            return detail::MakeIntelHexWriter(layout);
        case MemoryFormat::Vhdl:
            return detail::MakeVhdlPackageWriter(layout);
        case MemoryFormat::Sv:
            return detail::MakeSvPackageWriter(layout);
        default:
            return detail::MakeLineWriter(layout);
    }
}

}  // namespace veltral
