#include "word_output.h"

#include "files/file_name.h"
#include "files/unnamed_file.h"
#include "formats/array_names.h"

namespace veltral::cli {

MemoryLayout LayoutFor(const ConvertOptions& options, MemoryFormat format) {
    MemoryLayout layout;
    layout.format = format;
    layout.word = options.word;
    layout.mode = options.mode;
    layout.overflow = options.overflow;
    layout.eol = options.eolGiven ? options.eol : DefaultLineEnd(format);
    layout.header = options.header;
    layout.arrayName =
        options.arrayName.empty() ? ArrayNameFor(format, options.input) : options.arrayName;
    layout.byteOrder = options.byteOrder;
    layout.radix = options.radix;
    layout.cType = options.cType;
    return layout;
}

std::string SpoolFolder(const ConvertOptions& options) {
    if (!options.output.empty()) return FolderOf(options.output);
    return TemporaryFolder();
}

}  // namespace veltral::cli
