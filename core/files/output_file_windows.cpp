// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/output_target.h"
#include "files/signal_cleanup.h"
#include "files/temporary_name.h"
#include "files/system_error.h"
#include "files/windows_support.h"

// The Windows side of OutputTarget. Names resolve as cmd's redirection
// resolves them:
// - a name the system opens as something other than a file on a disk (NUL,
//   CON, COM1, a pipe) is written in place, as is a file that is standard
//   output or error itself under another name (through that handle);
// - a file the user may not write (read-only, or denied by its security) is
//   refused, a folder too (EISDIR);
// - a file, or a name not yet taken, gets a temporary file beside it, which
//   the system deletes when the handle closes, also when the process is
//   ended, until it is complete: then it is flushed (FlushFileBuffers),
//   kept, and takes the target's name by ReplaceFileW, which keeps the
//   replaced file's attributes and security, or by MoveFileExW with
//   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH for a new name.
//   Undoable commits keep the replaced file under a temporary name
//   (ReplaceFileW's backup) until every file is in place.
// A symbolic link to a file is replaced through: its target is written.

namespace veltral {
namespace {

constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
// What a replaced file's attributes pass on to the new one.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Fail(FileError::Action action, const std::string& path, std::error_code code) {
    throw FileError(action, path, code);
}

[[noreturn]] void FailWithLastError(FileError::Action action, const std::string& path) {
    Fail(action, path, LastSystemError());
}

bool IsLink(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return ::GetFileInformationByHandle(a, &first) && ::GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// Standard output or error when `probe` is the same file, else null.
HANDLE StandardHandleFor(HANDLE probe) {
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = ::GetStdHandle(which);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
            ::GetFileType(handle) == FILE_TYPE_DISK && SameFile(handle, probe)) {
            return handle;
        }
    }
    return nullptr;
}

// The name of the file `handle` stands for, links followed ("\\?\C:\...").
std::string FinalName(HANDLE handle, const std::string& path) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
        if (length == 0) FailWithLastError(FileError::Action::Open, path);
        if (length < name.size()) {
            name.resize(length);
            return Narrow(name);
        }
        name.resize(length + 1);
    }
}

bool SetDeleteOnClose(HANDLE handle, bool deleteIt) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteIt ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

bool Move(const std::string& from, const std::string& to) {
    return ::MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

struct OutputTarget::State {
    std::string path;  // as given, for messages
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool ownsHandle = false;
    bool replaces = false;  // a temporary file takes the target's name
    std::string target;     // the file replaced or created
    bool targetExisted = false;
    DWORD keptAttributes = 0;     // the replaced file's, for the new one
    bool deletedOnClose = false;  // the temporary goes when its handle closes
    std::string temporary;        // its name
    TemporaryRegistration registration;
    bool published = false;
    std::string aside;  // the replaced file, kept for rollBack()

    ~State() {
        if (ownsHandle && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
        if (!published && !temporary.empty() && !deletedOnClose) {
            ::DeleteFileW(Widen(temporary).c_str());
        }
    }

    void useInPlace(HANDLE in, bool owned) {
        handle = in;
        ownsHandle = owned;
    }
    void createTemporary(OutputTarget::Temporary kind);
    void keepAttributes();
    void replace(bool undoable);
};

void OutputTarget::State::createTemporary(OutputTarget::Temporary kind) {
    const CleanupSignalsDeferred deferred;  // registered before Ctrl+C can come
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TemporaryNameBeside(target);
        // Others may delete it (the cleanup does), nobody may open it.
        handle = ::CreateFileW(Widen(candidate).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ownsHandle = true;
            temporary = candidate;
            keepAttributes();
            deletedOnClose =
                kind == OutputTarget::Temporary::Unnamed && SetDeleteOnClose(handle, true);
            if (!deletedOnClose) registration = TemporaryRegistration(candidate);
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            FailWithLastError(FileError::Action::Open, path);
        }
    }
    Fail(FileError::Action::Open, path, std::error_code(ERROR_FILE_EXISTS, std::system_category()));
}

// The replaced file's attributes on the temporary: ReplaceFileW would pass
// them on, but not every system's does, nor does a plain rename.
void OutputTarget::State::keepAttributes() {
    if (keptAttributes == 0) return;
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    basic.FileAttributes = keptAttributes;
    if (!::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)) {
        FailWithLastError(FileError::Action::Open, path);
    }
}

// The temporary file takes the target's name; with `undoable` an existing
// target is kept aside under a temporary name.
void OutputTarget::State::replace(bool undoable) {
    const std::wstring wideTarget = Widen(target);
    const std::wstring wideTemporary = Widen(temporary);
    if (targetExisted) {
        const std::string backup = undoable ? TemporaryNameBeside(target) : std::string();
        const CleanupSignalsDeferred deferred;
        const BOOL replaced = ::ReplaceFileW(wideTarget.c_str(), wideTemporary.c_str(),
                                             undoable ? Widen(backup).c_str() : nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        const DWORD error = replaced ? ERROR_SUCCESS : ::GetLastError();
        if (replaced || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file has its backup name (or, without one, is gone).
            if (undoable) {
                aside = backup;
                registration = TemporaryRegistration(backup);
            }
            if (replaced) return;
            if (Move(temporary, target)) return;
            const std::error_code moveError = LastSystemError();
            if (undoable && Move(aside, target)) aside.clear();  // back as it was
            if (!aside.empty()) registration.release();          // the old file's only copy: kept
            Fail(FileError::Action::Replace, path, moveError);
        }
        // Otherwise nothing has changed, or the target has gone meanwhile
        // (a file system without ReplaceFileW fails this way too): a plain
        // rename replaces it.
    }
    if (!Move(temporary, target)) FailWithLastError(FileError::Action::Replace, path);
}

void OutputTarget::DeleteState::operator()(State* state) const noexcept { delete state; }

OutputTarget OutputTarget::Open(const std::string& path, Temporary temporary) {
    StatePointer state(new State());
    state->path = path;
    state->target = path;
    const std::wstring wide = Widen(path);
    // Opening an existing file for writing, without changing it, tells
    // whether the user may write it, and what it is.
    const HANDLE probe = ::CreateFileW(wide.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const std::error_code error = LastSystemError();
        if (error.value() == ERROR_ACCESS_DENIED && IsFolder(wide)) {
            throw FileError(FileError::Action::Open, path, EISDIR);
        }
        if (error.value() != ERROR_FILE_NOT_FOUND) Fail(FileError::Action::Open, path, error);
    } else if (::GetFileType(probe) != FILE_TYPE_DISK) {  // a device or a pipe
        state->useInPlace(probe, true);
        return OutputTarget(std::move(state));
    } else if (const HANDLE standard = StandardHandleFor(probe)) {
        ::CloseHandle(probe);
        state->useInPlace(standard, false);
        return OutputTarget(std::move(state));
    } else {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(probe, &information)) {
            const std::error_code error = LastSystemError();
            ::CloseHandle(probe);
            Fail(FileError::Action::Open, path, error);
        }
        // Read-only means the user may not write it, also to whom the system
        // lets open it (an administrator, or root under Wine).
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            ::CloseHandle(probe);
            throw FileError(FileError::Action::Open, path, EACCES);
        }
        state->targetExisted = true;
        state->keptAttributes = information.dwFileAttributes & kKeptAttributes;
        if (IsLink(wide)) {
            try {
                state->target = FinalName(probe, path);
            } catch (...) {
                ::CloseHandle(probe);
                throw;
            }
        }
        ::CloseHandle(probe);  // nothing was written through it
    }
    state->replaces = true;
    state->createTemporary(temporary);
    return OutputTarget(std::move(state));
}

OutputTarget OutputTarget::StandardOutput() {
    StatePointer state(new State());
    state->path.assign(1, '-');
    state->useInPlace(::GetStdHandle(STD_OUTPUT_HANDLE), false);
    return OutputTarget(std::move(state));
}

bool OutputTarget::inPlace() const noexcept { return !state_->replaces; }

void OutputTarget::write(std::string_view data) {
    State& s = *state_;
    if (s.handle == INVALID_HANDLE_VALUE || s.handle == nullptr) {
        Fail(FileError::Action::Write, s.path, std::error_code(EBADF, std::generic_category()));
    }
    while (!data.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min(data.size(), kLargestWrite));
        if (!::WriteFile(s.handle, data.data(), size, &written, nullptr)) {
            FailWithLastError(FileError::Action::Write, s.path);
        }
        data.remove_prefix(written);
    }
}

void OutputTarget::prepare() {
    State& s = *state_;
    if (s.replaces) {
        if (!::FlushFileBuffers(s.handle)) FailWithLastError(FileError::Action::Write, s.path);
        if (s.deletedOnClose) {
            const CleanupSignalsDeferred deferred;
            s.registration = TemporaryRegistration(s.temporary);
            if (!SetDeleteOnClose(s.handle, false)) {
                FailWithLastError(FileError::Action::Replace, s.path);
            }
            s.deletedOnClose = false;
        }
    }
    if (s.ownsHandle) {
        const HANDLE handle = s.handle;
        s.handle = INVALID_HANDLE_VALUE;
        s.ownsHandle = false;
        if (!::CloseHandle(handle)) FailWithLastError(FileError::Action::Write, s.path);
    }
    s.handle = INVALID_HANDLE_VALUE;
}

void OutputTarget::publish(bool undoable) {
    State& s = *state_;
    if (s.replaces) {
        s.replace(undoable);
        if (s.aside.empty()) s.registration.release();
        s.temporary.clear();
    }
    s.published = true;
}

void OutputTarget::rollBack() noexcept {
    State& s = *state_;
    if (!s.published || !s.replaces) return;
    if (!s.aside.empty()) {
        if (Move(s.aside, s.target)) {
            s.aside.clear();
            s.registration.release();
        }
    } else if (!s.targetExisted) {
        ::DeleteFileW(Widen(s.target).c_str());
    }
}

void OutputTarget::finish() noexcept {
    State& s = *state_;
    if (!s.published || !s.replaces) return;
    if (!s.aside.empty()) {
        ::DeleteFileW(Widen(s.aside).c_str());
        s.aside.clear();
    }
    s.registration.release();
}

}  // namespace veltral
