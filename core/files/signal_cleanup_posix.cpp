// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "files/signal_cleanup.h"

namespace veltral {
namespace {

constexpr int kCleanupSignals[] = {SIGHUP, SIGINT, SIGTERM};

// Slots are filled once and never reused, so the handler reads a name only
// after it is whole: no lock, nothing a signal could find half written.
struct Slot {
    std::atomic<bool> active{false};
    std::atomic<char> path[PATH_MAX];
};
constexpr int kSlots = 64;
Slot gSlots[kSlots];
std::atomic<int> gNextSlot{0};
std::atomic<bool> gInstalled{false};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<char>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

extern "C" void RemoveTemporariesAndExit(int signal) {
    const int used = gNextSlot.load(std::memory_order_acquire);
    for (int i = 0; i < used && i < kSlots; ++i) {
        Slot& slot = gSlots[i];
        if (!slot.active.load(std::memory_order_acquire)) continue;
        char path[PATH_MAX];
        for (std::size_t c = 0; c < PATH_MAX; ++c) {
            path[c] = slot.path[c].load(std::memory_order_relaxed);
            if (path[c] == '\0') break;
        }
        path[PATH_MAX - 1] = '\0';
        ::unlink(path);
    }
    ::_exit(128 + signal);
}

sigset_t CleanupSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCleanupSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

void RemoveTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndExit;
    action.sa_mask = CleanupSignalSet();  // one handler at a time
    gInstalled.store(true, std::memory_order_release);
    for (const int signal : kCleanupSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
}

TemporaryRegistration::TemporaryRegistration(const std::string& path) noexcept {
    if (!gInstalled.load(std::memory_order_acquire) || path.size() >= PATH_MAX) return;
    const int slot = gNextSlot.fetch_add(1, std::memory_order_acq_rel);
    if (slot >= kSlots) return;
    for (std::size_t c = 0; c <= path.size(); ++c) {
        gSlots[slot].path[c].store(path.c_str()[c], std::memory_order_relaxed);
    }
    gSlots[slot].active.store(true, std::memory_order_release);
    slot_ = slot;
}

void TemporaryRegistration::release() noexcept {
    if (slot_ >= 0) gSlots[slot_].active.store(false, std::memory_order_release);
    slot_ = -1;
}

CleanupSignalsDeferred::CleanupSignalsDeferred() noexcept {
    static_assert(sizeof(sigset_t) <= sizeof saved_, "room for the signal mask");
    const sigset_t set = CleanupSignalSet();
    sigset_t saved;
    ::pthread_sigmask(SIG_BLOCK, &set, &saved);
    std::memcpy(saved_, &saved, sizeof saved);
}

CleanupSignalsDeferred::~CleanupSignalsDeferred() {
    sigset_t saved;
    std::memcpy(&saved, saved_, sizeof saved);
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace veltral
