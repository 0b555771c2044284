// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

// What the Windows platform files share; included by them alone.

#include <string>
#include <string_view>

namespace veltral {

// UTF-8 to UTF-16 for the wide-character calls, and back. A byte that is
// not part of valid UTF-8 becomes U+FFFD, as does an unpaired surrogate.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// Text in the system's ANSI code page (its C runtime's and its message
// texts') as UTF-8.
std::string NarrowFromCodePage(std::string_view text);

// Whether `path` names a folder (a failed open with ERROR_ACCESS_DENIED may
// mean one).
bool IsFolder(const std::wstring& path);

// A C runtime descriptor in binary mode that owns `handle` (a HANDLE);
// `flags` are _open_osfhandle's (_O_RDONLY, _O_RDWR). On failure the handle
// is closed and FileError (Open) naming `name` thrown.
int DescriptorOfHandle(void* handle, int flags, const std::string& name);

}  // namespace veltral
