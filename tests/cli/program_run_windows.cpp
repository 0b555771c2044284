// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <stdexcept>
#include <system_error>

#include "program_run.h"
#include "temp_folder.h"

namespace veltral::testing {
namespace {

std::wstring Wide(const std::string& utf8) {
    const std::u8string text(utf8.begin(), utf8.end());
    return std::filesystem::path(text).wstring();
}

// One argument as CommandLineToArgvW reads it back: quoted when it holds a
// space, a tab or a quote or is empty; a quote escaped by a backslash, and
// the backslashes before a quote or the closing one doubled.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L'"';
}

// A handle the child inherits, on `path` (NUL included).
HANDLE Inherited(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE handle =
        ::CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                      write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    return handle;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder,
                         const std::optional<std::string>& input) {
    // The streams go through files, so no pipe can fill up and stall the run.
    const TempFolder streams;
    const std::string inPath = input ? streams.write("in", *input) : std::string("NUL");
    const std::string outPath = streams.file("out");
    const std::string errPath = streams.file("err");

    std::string native = program;
    for (char& c : native) {
        if (c == '/') c = '\\';
    }
    const std::wstring application = Wide(native);
    std::wstring commandLine = Quoted(application);
    for (const std::string& argument : arguments) commandLine += L' ' + Quoted(Wide(argument));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inherited(inPath, false);
    startup.hStdOutput = Inherited(outPath, true);
    startup.hStdError = Inherited(errPath, true);
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                         nullptr, Wide(workingFolder).c_str(), &startup, &process);
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        ::CloseHandle(handle);
    }
    if (!started) {
        throw std::runtime_error(
            "cannot start " + program + ": " +
            std::system_category().message(static_cast<int>(::GetLastError())));
    }

    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    ProgramResult result;
    result.exitCode = static_cast<int>(exitCode);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

}  // namespace veltral::testing
