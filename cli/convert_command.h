#pragma once

#include <iosfwd>

#include "convert_options.h"

namespace veltral::cli {

// Runs the job described by `options`. Errors are written to `errors` as one
// line "veltral-convert: ..." each. Returns the exit code: 0 on success, 1 on
// an input, output or conversion error. Never throws.
int RunConvert(const ConvertOptions& options, std::ostream& errors);

}  // namespace veltral::cli
