// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veltral::testing {

// Names are UTF-8 strings here, as the engine takes them, on every platform.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Name(const std::filesystem::path& path);

// A fresh folder in the system's temporary folder ($TMPDIR, or /tmp; on
// Windows %TMP% and the like), removed with everything in it when the object
// goes out of scope.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const noexcept { return path_; }
    // path() + "/" + name.
    std::string file(std::string_view name) const;
    // Writes `bytes` to file(name), exactly; returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

// The whole content of a file, byte for byte; throws when it cannot be read.
std::string ReadBytes(const std::string& path);
// Writes `bytes` to `path`, replacing it; throws on failure.
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace veltral::testing
