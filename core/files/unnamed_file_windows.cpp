// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <windows.h>

#include <random>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/system_error.h"
#include "files/unnamed_file.h"
#include "files/windows_support.h"

namespace veltral {

// A file of its own name, deleted by the system when its handle closes,
// also when the process is ended; nobody else may open it meanwhile.
int OpenUnnamedFile(const std::string& folder) {
    static std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            InFolder(folder, ".veltral-spool." + std::to_string(entropy() % 1000000000u));
        const HANDLE handle = ::CreateFileW(
            Widen(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return DescriptorOfHandle(handle, _O_RDWR, UnnamedFileName(folder));
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            throw FileError(FileError::Action::Open, UnnamedFileName(folder), LastSystemError());
        }
    }
    throw FileError(FileError::Action::Open, UnnamedFileName(folder),
                    std::error_code(ERROR_FILE_EXISTS, std::system_category()));
}

std::string TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return ".";
    std::wstring folder(buffer, length);
    // "C:\Temp\" names the same folder as "C:\Temp"; "C:\" stays.
    if (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    return Narrow(folder);
}

}  // namespace veltral
