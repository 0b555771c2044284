// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/output_target.h"

namespace veltral {

// A buffered output that either replaces a named file atomically or writes
// to standard output.
//
// For a regular file (or a name not yet taken) the data goes to a temporary
// file in the target's folder, which commit() syncs and renames over the
// target: until then an existing file of that name stays untouched, and
// after any failure (or destruction without commit) the temporary file is
// gone, so a partial file never replaces it. Devices, pipes, sockets and
// the descriptors the process holds open (/dev/stdout, a file that is
// standard output) are written in place. How a name is resolved, and what
// a replaced file keeps, is OutputTarget's.
// Every failure throws FileError naming the path.
class OutputFile {
  public:
    // Opens the output for `path`; throws FileError (Open) when it cannot,
    // for instance in a folder without write access or for a file the user
    // may not write.
    explicit OutputFile(const std::string& path,
                        OutputTarget::Temporary temporary = OutputTarget::Temporary::Unnamed);
    // Standard output (named "-" in errors).
    static OutputFile StandardOutput();

    OutputFile(OutputFile&& other) noexcept = default;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile() = default;

    void write(std::string_view data);
    // Finishes the file; nothing may be written afterwards.
    void commit();
    // After a failure of what writes it: a target written in place
    // (standard output, a device, a descriptor) gets every byte written so
    // far, the bytes before the failure; a file replaced atomically stays as
    // it was until the object goes. Nothing may be written afterwards.
    // Throws FileError.
    void keepWritten();

    const std::string& path() const noexcept { return path_; }

  private:
    OutputFile(std::string path, OutputTarget target);
    void flushBuffer();
    friend void CommitTogether(std::vector<OutputFile>& files);

    std::string path_;  // as given, for messages
    OutputTarget target_;
    std::string buffer_;
};

// Commits all of `files` or none: every file is written out first (those
// written in place, then every temporary file synced), and only then does
// each temporary file take its target's name. When anything fails, the
// files already renamed are put back as they were where the file system
// can swap two names (Linux RENAME_EXCHANGE), and the error is thrown. Only
// the bytes already sent to devices and descriptors cannot be taken back.
void CommitTogether(std::vector<OutputFile>& files);

}  // namespace veltral
