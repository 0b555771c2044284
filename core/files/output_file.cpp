// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/output_file.h"

#include "files/signal_cleanup.h"

namespace veltral {
namespace {

// Every byte passes through the buffer and goes out in pieces of this size.
// A worker's text handed over whole would be copied by the kernel from
// memory far from this thread's cache; copying it into the buffer first, which
// this thread has just touched, makes the whole write cheaper (on tmpfs a 1e7
// sample grid file goes out about 6 % faster).
constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

OutputTarget::OutputTarget(StatePointer state) noexcept : state_(std::move(state)) {}
OutputTarget::OutputTarget(OutputTarget&& other) noexcept = default;
OutputTarget::~OutputTarget() = default;

OutputFile::OutputFile(std::string path, OutputTarget target)
    : path_(std::move(path)), target_(std::move(target)) {
    buffer_.reserve(kBufferSize);
}

OutputFile::OutputFile(const std::string& path, OutputTarget::Temporary temporary)
    : OutputFile(path, OutputTarget::Open(path, temporary)) {}

OutputFile OutputFile::StandardOutput() {
    return OutputFile(std::string(1, '-'), OutputTarget::StandardOutput());
}

void OutputFile::write(std::string_view data) {
    while (buffer_.size() + data.size() >= kBufferSize) {
        const std::size_t room = kBufferSize - buffer_.size();
        buffer_.append(data.substr(0, room));
        data.remove_prefix(room);
        flushBuffer();
    }
    buffer_.append(data);
}

void OutputFile::flushBuffer() {
    if (buffer_.empty()) return;
    target_.write(buffer_);
    buffer_.clear();
}

void OutputFile::commit() {
    flushBuffer();
    target_.prepare();
    const CleanupSignalsDeferred deferred;
    target_.publish();
    target_.finish();
}

void OutputFile::keepWritten() {
    if (target_.inPlace()) flushBuffer();
}

void CommitTogether(std::vector<OutputFile>& files) {
    for (OutputFile& file : files) file.flushBuffer();
    for (OutputFile& file : files) {
        if (file.target_.inPlace()) file.target_.prepare();
    }
    for (OutputFile& file : files) {
        if (!file.target_.inPlace()) file.target_.prepare();
    }
    const CleanupSignalsDeferred deferred;  // the renames run whole
    std::size_t published = 0;
    try {
        for (; published < files.size(); ++published) files[published].target_.publish(true);
    } catch (...) {
        while (published > 0) files[--published].target_.rollBack();
        throw;
    }
    for (OutputFile& file : files) file.target_.finish();
}

}  // namespace veltral
