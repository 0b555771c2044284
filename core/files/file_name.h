#pragma once

#include <string>
#include <string_view>

namespace veltral {

// The parts of a "/"-separated file name, taken from its text alone (nothing
// is asked of the file system).

// The folder that holds `path`: "." when the name has no folder, "/" for a
// file in the root; otherwise the text before the last "/".
std::string FolderOf(std::string_view path);

// The last component of `path`: the text after its last "/".
std::string_view FileNameOf(std::string_view path);

// `path` without the extension of its last component: from that component's
// last "." on. A leading dot does not start an extension (".wave" keeps it),
// and a dot in a folder's name is never one ("/a.b/c" stays as it is).
std::string_view WithoutExtension(std::string_view path);

}  // namespace veltral
