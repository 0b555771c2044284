// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace veltral {

// Leaves no temporary file behind when SIGINT, SIGTERM or SIGHUP ends the
// program: on such a signal every registered file is removed and the process
// exits with status 128 + the signal's number, as shells report it. A signal
// the process was started ignoring (as under nohup) stays ignored. For a
// program to call once at its start; until then registering does nothing.
void RemoveTemporariesOnSignals();

// A named temporary file that such a signal removes, from construction until
// release() or destruction. Never fails: past a few dozen files in one run,
// or a name longer than PATH_MAX, a file is simply not covered.
class TemporaryRegistration {
  public:
    TemporaryRegistration() noexcept = default;
    explicit TemporaryRegistration(const std::string& path) noexcept;
    TemporaryRegistration(TemporaryRegistration&& other) noexcept;
    TemporaryRegistration& operator=(TemporaryRegistration&& other) noexcept;
    TemporaryRegistration(const TemporaryRegistration&) = delete;
    ~TemporaryRegistration() { release(); }

    // The file is no longer the signal's to remove (renamed, or removed).
    void release() noexcept;

  private:
    int slot_ = -1;
};

// While one exists, those signals wait in the calling thread until it goes,
// so that a step that must not be cut in two (renaming several files, or
// creating a temporary file and registering it) runs whole first.
class CleanupSignalsDeferred {
  public:
    CleanupSignalsDeferred() noexcept;
    ~CleanupSignalsDeferred();
    CleanupSignalsDeferred(const CleanupSignalsDeferred&) = delete;
    CleanupSignalsDeferred& operator=(const CleanupSignalsDeferred&) = delete;

  private:
    unsigned char saved_[128];  // the thread's signal mask before, as the platform keeps it
};

}  // namespace veltral
