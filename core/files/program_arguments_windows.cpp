// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "files/program_arguments.h"
#include "files/windows_support.h"

namespace veltral {

std::vector<std::string> PrepareCommandLineProgram(int argc, char** argv) {
    for (const int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {  // out of memory: the code page's arguments are all there is
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) arguments.push_back(NarrowFromCodePage(argv[i]));
        return arguments;
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace veltral
