#include "convert_main.h"

#include <unistd.h>

#include <ostream>

#include "convert_command.h"
#include "convert_help.h"
#include "convert_options.h"

namespace veltral::cli {

int ConvertMain(const std::vector<std::string>& arguments, std::ostream& out,
                std::ostream& errors) {
    CommandLine line = ParseConvertOptions(arguments);
    switch (line.kind) {
        case CommandLine::Kind::Help:
            out << kConvertUsage << '\n' << kConvertHelp;
            return 0;
        case CommandLine::Kind::Version:
            out << "veltral-convert " VELTRAL_VERSION "\n";
            return 0;
        case CommandLine::Kind::UsageError:
            errors << "veltral-convert: " << line.message << '\n' << kConvertUsage;
            return 2;
        case CommandLine::Kind::Run:
            break;
    }
    out.flush();
    line.options.stderrIsTerminal = ::isatty(STDERR_FILENO) == 1;
    return RunConvert(line.options, errors);
}

}  // namespace veltral::cli
