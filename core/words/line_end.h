#pragma once

namespace veltral {

// How the lines of a written file end.
enum class LineEnd { CrLf, Lf };

}  // namespace veltral
