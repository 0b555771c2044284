#include "files/file_name.h"

namespace veltral {

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view WithoutExtension(std::string_view path) {
    const std::size_t nameBegin = path.size() - FileNameOf(path).size();
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= nameBegin) return path;
    return path.substr(0, dot);
}

}  // namespace veltral
