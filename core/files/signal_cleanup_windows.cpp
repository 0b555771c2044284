// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "files/signal_cleanup.h"
#include "files/windows_support.h"

// On Windows the console's Ctrl+C, Ctrl+Break and close take the place of
// the signals: a console control handler, which the system runs on a thread
// of its own, removes the registered files and lets the default handler end
// the process (exit status STATUS_CONTROL_C_EXIT). The temporary files that
// OutputTarget and OpenUnnamedFile make are deleted by the system when the
// process ends, however it ends; only named ones are registered here.

namespace veltral {
namespace {

struct Registry {
    // Recursive: a thread that defers the handler may register meanwhile.
    std::recursive_mutex lock;
    std::vector<std::wstring> paths;  // "" for a slot released
    bool installed = false;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: the handler may run at exit
    return *registry;
}

BOOL WINAPI RemoveTemporaries(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    Registry& registry = TheRegistry();
    const std::lock_guard<std::recursive_mutex> held(registry.lock);  // waits for deferred steps
    for (const std::wstring& path : registry.paths) {
        if (!path.empty()) ::DeleteFileW(path.c_str());
    }
    registry.paths.clear();
    return FALSE;  // the default handler ends the process
}

}  // namespace

void RemoveTemporariesOnSignals() {
    Registry& registry = TheRegistry();
    const std::lock_guard<std::recursive_mutex> held(registry.lock);
    if (registry.installed) return;
    registry.installed = ::SetConsoleCtrlHandler(RemoveTemporaries, TRUE) != 0;
}

TemporaryRegistration::TemporaryRegistration(const std::string& path) noexcept {
    Registry& registry = TheRegistry();
    try {
        const std::lock_guard<std::recursive_mutex> held(registry.lock);
        if (!registry.installed) return;
        std::size_t slot = 0;
        while (slot < registry.paths.size() && !registry.paths[slot].empty()) ++slot;
        if (slot == registry.paths.size()) registry.paths.emplace_back();
        registry.paths[slot] = Widen(path);
        slot_ = static_cast<int>(slot);
    } catch (...) {
        slot_ = -1;  // out of memory: simply not covered
    }
}

void TemporaryRegistration::release() noexcept {
    if (slot_ < 0) return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::recursive_mutex> held(registry.lock);
    const auto slot = static_cast<std::size_t>(slot_);
    if (slot < registry.paths.size()) registry.paths[slot].clear();
    slot_ = -1;
}

CleanupSignalsDeferred::CleanupSignalsDeferred() noexcept : saved_{} { TheRegistry().lock.lock(); }

CleanupSignalsDeferred::~CleanupSignalsDeferred() { TheRegistry().lock.unlock(); }

}  // namespace veltral
