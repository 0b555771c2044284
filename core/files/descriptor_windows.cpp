// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "files/descriptor.h"
#include "files/file_error.h"
#include "files/system_error.h"
#include "files/windows_support.h"

namespace veltral {
namespace {

// At most this much per call: the C runtime counts in unsigned int.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;

HANDLE HandleOf(int fd) noexcept { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

}  // namespace

int OpenForReading(const std::string& path) {
    const std::wstring wide = Widen(path);
    // Others may go on reading, writing, renaming or deleting it meanwhile,
    // as on POSIX.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const std::error_code error = LastSystemError();
        if (error.value() == ERROR_ACCESS_DENIED && IsFolder(wide)) {
            throw FileError(FileError::Action::Open, path, EISDIR);
        }
        throw FileError(FileError::Action::Open, path, error);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(handle);
        throw FileError(FileError::Action::Open, path, EISDIR);
    }
    return DescriptorOfHandle(handle, _O_RDONLY, path);
}

int StandardInputDescriptor() noexcept {
    ::_setmode(0, _O_BINARY);
    return 0;
}

std::size_t ReadDescriptor(int fd, char* buffer, std::size_t size, const std::string& name) {
    const int got = ::_read(fd, buffer, static_cast<unsigned>(std::min(size, kLargestCall)));
    if (got < 0) {
        // A pipe whose writer has gone has simply ended.
        if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
        throw FileError(FileError::Action::Read, name, errno);
    }
    return static_cast<std::size_t>(got);
}

std::size_t ReadDescriptorAt(int fd, std::uint64_t offset, char* buffer, std::size_t size,
                             const std::string& name) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(HandleOf(fd), buffer, static_cast<DWORD>(std::min(size, kLargestCall)), &got,
                    &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
        throw FileError(FileError::Action::Read, name, LastSystemError());
    }
    return static_cast<std::size_t>(got);
}

void WriteDescriptor(int fd, const char* data, std::size_t size, const std::string& name) {
    while (size > 0) {
        const int written = ::_write(fd, data, static_cast<unsigned>(std::min(size, kLargestCall)));
        if (written <= 0)
            throw FileError(FileError::Action::Write, name, written < 0 ? errno : ENOSPC);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void RewindDescriptor(int fd, const std::string& name) {
    // Only a file on a disk can seek; the C runtime would not say so of a pipe.
    if (::GetFileType(HandleOf(fd)) != FILE_TYPE_DISK) {
        throw FileError(FileError::Action::Read, name, ESPIPE);
    }
    if (::_lseeki64(fd, 0, SEEK_SET) != 0) throw FileError(FileError::Action::Read, name, errno);
}

std::int64_t DescriptorOffset(int fd) noexcept {
    if (::GetFileType(HandleOf(fd)) != FILE_TYPE_DISK) return -1;
    const __int64 offset = ::_lseeki64(fd, 0, SEEK_CUR);
    return offset < 0 ? -1 : static_cast<std::int64_t>(offset);
}

std::int64_t RegularFileSize(int fd) noexcept {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK) return -1;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>((std::uint64_t{information.nFileSizeHigh} << 32) |
                                     information.nFileSizeLow);
}

void CloseDescriptor(int fd) noexcept {
    if (fd >= 0) ::_close(fd);
}

}  // namespace veltral
