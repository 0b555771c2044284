// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

// What the output file tests share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/output_file.h"
#include "temp_folder.h"
#include "window_table.h"
#include "words/conversion_table.h"

namespace veltral::testing {

inline constexpr OutputTarget::Temporary kTemporaries[] = {OutputTarget::Temporary::Unnamed,
                                                           OutputTarget::Temporary::Named};

// The FileError of `write`; fails the test when it throws none.
template <typename Write>
FileError ErrorOf(Write&& write) {
    try {
        write();
    } catch (const FileError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return FileError(FileError::Action::Open, "", 0);
}

inline ConversionTable Samples(std::size_t count) {
    return WindowTable(std::vector<double>(count, 0.25), LimitMode::Round);
}

// The files of one commit, opened for `names` in `folder` with `content`.
inline std::vector<OutputFile> Outputs(const TempFolder& folder,
                                       const std::vector<std::string>& names,
                                       const std::string& content) {
    std::vector<OutputFile> files;
    for (const std::string& name : names) {
        files.emplace_back(folder.file(name));
        files.back().write(content);
    }
    return files;
}

}  // namespace veltral::testing
