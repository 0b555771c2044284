#include <unistd.h>

#include "files/terminal.h"

namespace veltral {

bool StandardErrorIsTerminal() noexcept { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace veltral
