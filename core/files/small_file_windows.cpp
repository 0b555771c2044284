// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <cstdint>

#include "files/file_error.h"
#include "files/small_file.h"
#include "files/system_error.h"
#include "files/windows_support.h"

namespace veltral {
namespace {

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { ::CloseHandle(handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const noexcept { return handle_; }

  private:
    HANDLE handle_;
};

bool NoSuchFile(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

SmallFile ReadSmallFile(const std::string& path, std::size_t limit) {
    SmallFile file;
    const std::wstring wide = Widen(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (NoSuchFile(::GetLastError())) return file;
        // A device name (NUL, CON) has no attributes to give: opened below.
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.status = SmallFile::Status::NotRegular;
        return file;
    }
    // Opening a pipe or a device does not block; reading from one would.
    const HANDLE opened = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        if (NoSuchFile(::GetLastError())) return file;
        throw FileError(FileError::Action::Open, path, LastSystemError());
    }
    const Handle handle(opened);
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(opened) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(opened, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.status = SmallFile::Status::NotRegular;
        return file;
    }
    const std::uint64_t size =
        (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    return ReadWhole(size, limit, [&](char* buffer, std::size_t room) {
        DWORD got = 0;
        if (!::ReadFile(opened, buffer, static_cast<DWORD>(room), &got, nullptr)) {
            throw FileError(FileError::Action::Read, path, LastSystemError());
        }
        return static_cast<std::size_t>(got);
    });
}

}  // namespace veltral
