// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "files/file_error.h"
#include "files/windows_support.h"

namespace veltral {
namespace {

std::wstring WideFrom(UINT codePage, std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::wstring Widen(std::string_view text) { return WideFrom(CP_UTF8, text); }

std::string Narrow(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string NarrowFromCodePage(std::string_view text) { return Narrow(WideFrom(CP_ACP, text)); }

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int DescriptorOfHandle(void* handle, int flags, const std::string& name) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        const int error = errno;
        ::CloseHandle(handle);
        throw FileError(FileError::Action::Open, name, error);
    }
    ::_setmode(fd, _O_BINARY);
    return fd;
}

}  // namespace veltral
