// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace veltral {

// The parts of a file name, taken from its text alone (nothing is asked of
// the file system).
//
// POSIX names are split at "/". Windows names at "/" and "\" both, and a
// drive ("C:") at their start belongs to the folder: "C:\a.dat" is in "C:\",
// "C:a.dat" in "C:" (that drive's current folder), "\\host\share\a.dat" in
// "\\host\share".
enum class PathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// The folder that holds `path`: "." when the name has no folder, the root
// ("/", or "\" or "C:\" on Windows) for a file in it; otherwise the text
// before the last separator.
std::string FolderOf(std::string_view path, PathStyle style = kNativePathStyle);

// The last component of `path`: the text after its last separator (or drive).
std::string_view FileNameOf(std::string_view path, PathStyle style = kNativePathStyle);

// `path` without the extension of its last component: from that component's
// last "." on. A leading dot does not start an extension (".wave" keeps it),
// and a dot in a folder's name is never one ("/a.b/c" stays as it is).
std::string_view WithoutExtension(std::string_view path, PathStyle style = kNativePathStyle);

// The file `name` in `folder`, joined by the style's own separator ("/", or
// "\" on Windows) unless the folder already ends in one (or is a drive "C:").
std::string InFolder(std::string_view folder, std::string_view name,
                     PathStyle style = kNativePathStyle);

}  // namespace veltral
