// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/file_name.h"

namespace veltral {
namespace {

bool IsSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

// The length of a Windows drive at the start ("C:"), or 0.
std::size_t DriveLength(std::string_view path, PathStyle style) {
    const bool letter =
        !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return style == PathStyle::Windows && letter && path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// Where the last component of `path` begins.
std::size_t NameBegin(std::string_view path, PathStyle style) {
    const std::size_t drive = DriveLength(path, style);
    for (std::size_t i = path.size(); i > drive; --i) {
        if (IsSeparator(path[i - 1], style)) return i;
    }
    return drive;
}

}  // namespace

std::string FolderOf(std::string_view path, PathStyle style) {
    const std::size_t begin = NameBegin(path, style);
    const std::size_t drive = DriveLength(path, style);
    if (begin == 0) return ".";
    if (begin == drive) return std::string(path.substr(0, drive));  // "C:"
    const std::size_t separator = begin - 1;
    if (separator == drive) return std::string(path.substr(0, drive + 1));  // the root
    return std::string(path.substr(0, separator));
}

std::string_view FileNameOf(std::string_view path, PathStyle style) {
    return path.substr(NameBegin(path, style));
}

std::string_view WithoutExtension(std::string_view path, PathStyle style) {
    const std::size_t nameBegin = NameBegin(path, style);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= nameBegin) return path;
    return path.substr(0, dot);
}

std::string InFolder(std::string_view folder, std::string_view name, PathStyle style) {
    std::string path(folder);
    if (path.empty()) return std::string(name);
    const bool joined =
        (IsSeparator(path.back(), style) || DriveLength(path, style) == path.size());
    if (!joined) path += style == PathStyle::Windows ? '\\' : '/';
    path += name;
    return path;
}

}  // namespace veltral
