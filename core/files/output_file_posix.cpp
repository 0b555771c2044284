// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/output_target.h"
#include "files/signal_cleanup.h"
#include "files/temporary_name.h"

namespace veltral {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them

[[noreturn]] void Fail(FileError::Action action, const std::string& path, int errorCode) {
    throw FileError(action, path, errorCode);
}

// The descriptor a name stands for by its text alone: /dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N (or this
// process's own number for "self").
std::optional<int> NamedDescriptor(std::string_view name) {
    if (name == "/dev/stdin") return STDIN_FILENO;
    if (name == "/dev/stdout") return STDOUT_FILENO;
    if (name == "/dev/stderr") return STDERR_FILENO;
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    std::string_view number;
    for (const std::string_view prefix :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(own)}) {
        if (name.substr(0, prefix.size()) == prefix) number = name.substr(prefix.size());
    }
    int fd = -1;
    const char* end = number.data() + number.size();
    if (number.empty() || std::from_chars(number.data(), end, fd).ptr != end || fd < 0) {
        return std::nullopt;
    }
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What an output name comes to once its links are followed.
struct Resolved {
    enum class Kind { Descriptor, Missing, Existing };
    Kind kind = Kind::Missing;
    int descriptor = -1;  // Descriptor
    std::string name;     // Missing, Existing: the file's own name
    struct stat status {};
};

std::string LinkTarget(const std::string& link, const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length < 0) Fail(FileError::Action::Open, path, errno);
    if (static_cast<std::size_t>(length) == sizeof target) {
        Fail(FileError::Action::Open, path, ENAMETOOLONG);
    }
    const std::string text(target, static_cast<std::size_t>(length));
    return text.front() == '/' ? text : FolderOf(link) + "/" + text;
}

Resolved Resolve(const std::string& path) {
    Resolved resolved;
    std::string name = path;
    for (int links = 0;; ++links) {
        if (const std::optional<int> fd = NamedDescriptor(name)) {
            if (::fcntl(*fd, F_GETFD) < 0) Fail(FileError::Action::Open, path, EBADF);
            resolved.kind = Resolved::Kind::Descriptor;
            resolved.descriptor = *fd;
            return resolved;
        }
        struct stat link {};
        if (::lstat(name.c_str(), &link) != 0) {
            if (errno != ENOENT) Fail(FileError::Action::Open, path, errno);
            resolved.kind = Resolved::Kind::Missing;  // also at the end of a dangling link
            resolved.name = name;
            return resolved;
        }
        if (!S_ISLNK(link.st_mode)) break;
        if (links == kMaxLinks) Fail(FileError::Action::Open, path, ELOOP);
        name = LinkTarget(name, path);
    }
    if (::stat(name.c_str(), &resolved.status) != 0) Fail(FileError::Action::Open, path, errno);
    // Standard output or error itself, under another name.
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat open {};
        if (::fstat(fd, &open) == 0 && SameFile(open, resolved.status)) {
            resolved.kind = Resolved::Kind::Descriptor;
            resolved.descriptor = fd;
            return resolved;
        }
    }
    resolved.kind = Resolved::Kind::Existing;
    resolved.name = name;
    return resolved;
}

// An unnamed file is given its name through /proc/self/fd, which needs no
// privilege; without /proc it could not be named, so none is made.
bool UnnamedFilesCanBeNamed() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // a failure here loses nothing written
        ::close(fd);
    }
}

bool Exchange(const std::string& a, const std::string& b) {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

}  // namespace

struct OutputTarget::State {
    std::string path;  // as given, for messages
    int fd = -1;
    bool ownsFd = false;
    bool replaces = false;  // a temporary file takes the target's name
    std::string target;     // the file replaced or created
    bool targetExisted = false;
    bool unnamed = false;   // the temporary file has no name yet
    std::string temporary;  // its name, once it has one
    TemporaryRegistration registration;
    bool published = false;
    bool keptAside = false;  // `temporary` holds the replaced file

    ~State() {
        if (ownsFd && fd >= 0) ::close(fd);
        if ((!published || keptAside) && !temporary.empty()) ::unlink(temporary.c_str());
    }

    void useInPlace(int descriptor, bool owned) {
        fd = descriptor;
        ownsFd = owned;
    }
    void openInPlace(const std::string& name);
    void checkWritable(struct stat& status);
    void createTemporary(OutputTarget::Temporary kind, const struct stat* replaced);
    void createNamedTemporary(mode_t mode);
    void keepOwnerAndMode(const struct stat& replaced);
    void giveName();
};

void OutputTarget::State::openInPlace(const std::string& name) {
    const int opened = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (opened < 0) Fail(FileError::Action::Open, path, errno);
    useInPlace(opened, true);
}

// Replacing a file is allowed only to a user who could open it for writing,
// as shell redirection and cp require. The test opens it without blocking
// (no pipe can hold it up) and without changing it.
void OutputTarget::State::checkWritable(struct stat& status) {
    const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (probe < 0) Fail(FileError::Action::Open, path, errno);
    struct stat opened {};
    if (::fstat(probe, &opened) != 0) {
        const int error = errno;
        ::close(probe);
        Fail(FileError::Action::Open, path, error);
    }
    if (!S_ISREG(opened.st_mode)) {  // replaced by a device meanwhile: write it in place
        ::fcntl(probe, F_SETFL, ::fcntl(probe, F_GETFL) & ~O_NONBLOCK);
        useInPlace(probe, true);
        replaces = false;
        return;
    }
    status = opened;
    ::close(probe);  // nothing was written through it
}

void OutputTarget::State::createTemporary(OutputTarget::Temporary kind,
                                          const struct stat* replaced) {
    // A replaced file's data stays private until its mode is copied.
    const mode_t mode = replaced != nullptr ? 0600 : 0666;
#ifdef O_TMPFILE
    if (kind == OutputTarget::Temporary::Unnamed && UnnamedFilesCanBeNamed()) {
        fd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            Fail(FileError::Action::Open, path, errno);
        }
        unnamed = fd >= 0;
    }
#else
    (void)kind;
#endif
    if (fd < 0) createNamedTemporary(mode);
    ownsFd = true;
    if (replaced != nullptr) keepOwnerAndMode(*replaced);
}

void OutputTarget::State::createNamedTemporary(mode_t mode) {
    const CleanupSignalsDeferred deferred;  // registered before a signal can come
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TemporaryNameBeside(target);
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            temporary = candidate;
            registration = TemporaryRegistration(candidate);
            return;
        }
        if (errno != EEXIST) Fail(FileError::Action::Open, path, errno);
    }
    Fail(FileError::Action::Open, path, EEXIST);
}

// The owner and group where the process may set them (root any, a user a
// group of their own), then the mode; set-user and set-group bits only
// where the owner or group could be kept.
void OutputTarget::State::keepOwnerAndMode(const struct stat& replaced) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) Fail(FileError::Action::Open, path, errno);
    if (mine.st_uid != replaced.st_uid || mine.st_gid != replaced.st_gid) {
        if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
            ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);  // may fail: then it is ours
        }
        if (::fstat(fd, &mine) != 0) Fail(FileError::Action::Open, path, errno);
    }
    mode_t mode = replaced.st_mode & 07777;
    if (mine.st_uid != replaced.st_uid) mode &= static_cast<mode_t>(~S_ISUID);
    if (mine.st_gid != replaced.st_gid) mode &= static_cast<mode_t>(~S_ISGID);
    if (::fchmod(fd, mode) != 0) Fail(FileError::Action::Open, path, errno);
}

void OutputTarget::State::giveName() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const CleanupSignalsDeferred deferred;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TemporaryNameBeside(target);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary = candidate;
            registration = TemporaryRegistration(candidate);
            unnamed = false;
            return;
        }
        if (errno != EEXIST) Fail(FileError::Action::Replace, path, errno);
    }
    Fail(FileError::Action::Replace, path, EEXIST);
}

void OutputTarget::DeleteState::operator()(State* state) const noexcept { delete state; }

OutputTarget OutputTarget::Open(const std::string& path, Temporary temporary) {
    StatePointer state(new State());
    state->path = path;
    Resolved resolved = Resolve(path);
    if (resolved.kind == Resolved::Kind::Descriptor) {
        state->useInPlace(resolved.descriptor, false);
        return OutputTarget(std::move(state));
    }
    state->target = resolved.name;
    if (resolved.kind == Resolved::Kind::Existing) {
        if (S_ISDIR(resolved.status.st_mode)) Fail(FileError::Action::Open, path, EISDIR);
        if (!S_ISREG(resolved.status.st_mode)) {  // a device, pipe or socket
            state->openInPlace(resolved.name);
            return OutputTarget(std::move(state));
        }
        state->replaces = true;
        state->targetExisted = true;
        state->checkWritable(resolved.status);
        if (!state->replaces) return OutputTarget(std::move(state));
    }
    state->replaces = true;
    state->createTemporary(temporary, state->targetExisted ? &resolved.status : nullptr);
    return OutputTarget(std::move(state));
}

OutputTarget OutputTarget::StandardOutput() {
    StatePointer state(new State());
    state->path.assign(1, '-');  // (assigning a literal trips a false -Wrestrict in GCC 12)
    state->useInPlace(STDOUT_FILENO, false);
    return OutputTarget(std::move(state));
}

bool OutputTarget::inPlace() const noexcept { return !state_->replaces; }

void OutputTarget::write(std::string_view data) {
    State& s = *state_;
    if (s.fd < 0) Fail(FileError::Action::Write, s.path, EBADF);
    while (!data.empty()) {
        const ssize_t written = ::write(s.fd, data.data(), data.size());
        if (written >= 0) {
            data.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A descriptor someone else made non-blocking: wait until it takes more.
            struct pollfd ready {
                s.fd, POLLOUT, 0
            };
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            Fail(FileError::Action::Write, s.path, errno);
        }
    }
}

void OutputTarget::prepare() {
    State& s = *state_;
    if (s.replaces) {
        if (::fsync(s.fd) != 0) Fail(FileError::Action::Write, s.path, errno);
        if (s.unnamed) s.giveName();
    }
    if (s.ownsFd) {
        const int fd = s.fd;
        s.fd = -1;
        s.ownsFd = false;
        if (::close(fd) != 0) Fail(FileError::Action::Write, s.path, errno);
    }
    s.fd = -1;
}

void OutputTarget::publish(bool undoable) {
    State& s = *state_;
    if (s.replaces) {
        if (undoable && s.targetExisted && Exchange(s.temporary, s.target)) {
            s.keptAside = true;  // the replaced file now has the temporary name
        } else if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
            Fail(FileError::Action::Replace, s.path, errno);
        } else {
            s.registration.release();
            s.temporary.clear();
        }
    }
    s.published = true;
}

void OutputTarget::rollBack() noexcept {
    State& s = *state_;
    if (!s.published || !s.replaces) return;
    if (s.keptAside) {
        if (Exchange(s.temporary, s.target))
            s.published = false;  // the new file goes with the temporary
        s.keptAside = false;
    } else if (!s.targetExisted) {
        ::unlink(s.target.c_str());
    }
}

void OutputTarget::finish() noexcept {
    State& s = *state_;
    if (!s.published || !s.replaces) return;
    if (s.keptAside) {
        ::unlink(s.temporary.c_str());
        s.keptAside = false;
    }
    s.registration.release();
    s.temporary.clear();
    SyncFolder(FolderOf(s.target));
}

}  // namespace veltral
