// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace veltral {

// Where an output file's bytes go, and how they take its name at the end:
// the platform's side of OutputFile.
//
// Opening resolves the name as shell redirection does, link by link:
// - a name that is, or leads to, a descriptor this process holds open
//   (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a file that is
//   standard output or error itself) is written through that descriptor,
//   in place, appending where it was opened for appending;
// - a device, pipe or socket is written in place;
// - a regular file, or a name that does not exist yet (also at the end of a
//   dangling symbolic link, whose file is created and the link kept), gets a
//   temporary file in its folder, unnamed where the file system allows it
//   (so that not even a killed process leaves it behind), which replaces it
//   only once complete. A replaced file keeps its mode, and its owner and
//   group where the process may set them; a file the user could not open
//   for writing is refused (EACCES), as is a folder (EISDIR) and a loop of
//   links (ELOOP).
// Every failure throws FileError naming the path as given.
class OutputTarget {
  public:
    enum class Temporary {
        Unnamed,  // where the file system allows it, else a named one
        Named,    // always a named ".NAME.tmpN" beside the target
    };

    // Throws FileError (Open).
    static OutputTarget Open(const std::string& path, Temporary temporary = Temporary::Unnamed);
    // Standard output, named "-" in errors.
    static OutputTarget StandardOutput();

    OutputTarget(OutputTarget&& other) noexcept;
    OutputTarget& operator=(OutputTarget&&) = delete;
    OutputTarget(const OutputTarget&) = delete;
    // Removes a temporary file that was not published, and closes what is open.
    ~OutputTarget();

    // Whether the bytes go straight to the target (no temporary file).
    bool inPlace() const noexcept;

    // Writes all of `data`. Throws FileError (Write).
    void write(std::string_view data);

    // The steps of finishing, in this order, each once:
    // prepare(): the data complete: a file written in place is closed, a
    //   temporary file synced to the disk, closed and given a name beside
    //   the target (nothing replaced yet). Throws FileError (Write, Replace).
    void prepare();
    // publish(): the temporary file takes the target's name. With
    //   `undoable`, the replaced file is kept aside so that rollBack() can
    //   put it back. Throws FileError (Replace); the target is then as it
    //   was.
    void publish(bool undoable = false);
    // rollBack(): after publish(undoable), the target as it was before.
    void rollBack() noexcept;
    // finish(): after publish(), drops what was kept aside and makes the
    //   new name durable.
    void finish() noexcept;

  private:
    // The platform's: what is open, and what a finished or failed target
    // leaves behind.
    struct State;
    // Deletes a State where its type is whole, in the platform's file.
    struct DeleteState {
        void operator()(State* state) const noexcept;
    };
    using StatePointer = std::unique_ptr<State, DeleteState>;

    explicit OutputTarget(StatePointer state) noexcept;
    StatePointer state_;
};

}  // namespace veltral
