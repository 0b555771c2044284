// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "convert_main.h"

#include <cerrno>
#include <ostream>

#include "convert_command.h"
#include "convert_help.h"
#include "convert_options.h"
#include "files/file_error.h"
#include "files/terminal.h"

namespace veltral::cli {
namespace {

// The help and the version are output like any other: one that cannot be
// written (a full disk) is an error, exit status 1.
int PrintText(const std::string& text, std::ostream& out, std::ostream& errors) {
    errno = 0;
    out << text;
    out.flush();
    if (out) return 0;
    const FileError error(FileError::Action::Write, "-", errno != 0 ? errno : EIO);
    errors << "veltral-convert: " << error.what() << '\n';
    return 1;
}

}  // namespace

int ConvertMain(const std::vector<std::string>& arguments, std::ostream& out,
                std::ostream& errors) {
    const CommandLine line =
        ParseConvertOptions(arguments, {StandardInputIsTerminal(), StandardErrorIsTerminal()});
    switch (line.kind) {
        case CommandLine::Kind::Help:
            return PrintText(ConvertHelp(), out, errors);
        case CommandLine::Kind::Version:
            return PrintText(ConvertVersion(), out, errors);
        case CommandLine::Kind::UsageError:
            errors << "veltral-convert: " << line.message << '\n' << kConvertUsage;
            return 2;
        case CommandLine::Kind::Run:
            break;
    }
    out.flush();
    return RunConvert(line.plan, errors);
}

}  // namespace veltral::cli
