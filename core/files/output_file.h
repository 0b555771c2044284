#pragma once

#include <string>
#include <string_view>

namespace veltral {

// A buffered output that either replaces a named file atomically or writes
// to standard output.
//
// For a named file the data goes to a temporary file in the target's folder,
// which commit() flushes, syncs, closes and renames over the target: until
// then an existing file of that name stays untouched, and after any failure
// (or destruction without commit) the temporary file is removed, so a partial
// file never replaces it. A new file gets the permissions 0666 less the umask,
// a replaced one keeps its own; a symbolic link is followed and its target
// replaced. A target that exists and is not a regular file (a device such as
// /dev/null or /dev/full, a pipe) is written in place, since it cannot be
// renamed over.
// Every failure throws FileError naming the target.
class OutputFile {
public:
    // Opens the temporary file for `path`; throws FileError (Open) when it
    // cannot be created, for instance in a folder without write access.
    explicit OutputFile(const std::string& path);
    // Standard output (named "-" in errors).
    static OutputFile StandardOutput();

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile();

    void write(std::string_view data);
    // Finishes the file; nothing may be written afterwards.
    void commit();

    const std::string& path() const noexcept { return path_; }

private:
    OutputFile() = default;
    void flushBuffer();
    void discard() noexcept;

    std::string path_;       // as given, for messages
    std::string target_;     // the file to replace ("" when written in place)
    std::string temporary_;  // "" when written in place
    int fd_ = -1;
    bool ownsFd_ = false;
    std::string buffer_;
};

}  // namespace veltral
