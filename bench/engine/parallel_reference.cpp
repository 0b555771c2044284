// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The parallel yardstick of the engine benchmark: the least work that turns a
// sample file into its HEX lines in truncation mode on N threads, by the
// engine's own design. Worker threads take turns reading the next chunk
// (cut after its last whitespace byte), parse its tokens with
// std::from_chars, truncate each to the 15-bit magnitude and append its
// "0x%04X\r\n" line from a table into the chunk's own buffer; the main
// thread writes the buffers in file order. Built as
// veltral-bench-reference-integer (VELTRAL_REFERENCE_INTEGER_PARSE), it
// parses as veltral-convert does: the common number's digits as a 64-bit
// integer and its decimal exponent, the double by Clinger's fast path or
// the Eisel-Lemire step (ReadCommonNumber), std::from_chars for the rest. The output is written as
// veltral-convert -o writes it: a temporary file beside OUT, synced, then
// renamed over OUT, and the folder synced. Checks nothing beyond what
// from_chars checks.
// Usage: veltral-bench-reference[-integer] [-j N] [--chunk-size BYTES] -o OUT FILE
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hex_yardstick.h"
#if VELTRAL_REFERENCE_INTEGER_PARSE
#include "words/common_number.h"
#endif

namespace {

using veltral::bench::HexLines;
using veltral::bench::IsSpace;
using veltral::bench::kLine;
using veltral::bench::TruncWord;

const HexLines kLines;

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) Fail("write");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

struct Slot {
    std::unique_ptr<char[]> input;
    std::size_t inputSize = 0;
    std::unique_ptr<char[]> output;
    std::size_t outputSize = 0;
    std::size_t chunk = 0;
    enum { Free, Working, Ready } state = Free;
};

class Reference {
  public:
    Reference(int fd, std::size_t chunkBytes, int threads)
        : fd_(fd),
          chunkBytes_(chunkBytes),
          slots_(threads <= 1 ? 1u : 2u * static_cast<unsigned>(threads)),
          carry_(new char[chunkBytes]) {
        for (Slot& slot : slots_) {
            slot.input.reset(new char[chunkBytes]);
            slot.output.reset(new char[(chunkBytes / 2 + 1) * kLine]);
        }
    }

    // Reads the next chunk into `slot`; false at the end of the input.
    bool read(Slot& slot) {
        if (ended_) return false;
        std::memcpy(slot.input.get(), carry_.get(), carried_);
        std::size_t filled = carried_;
        carried_ = 0;
        while (filled < chunkBytes_) {
            const ssize_t got = ::read(fd_, slot.input.get() + filled, chunkBytes_ - filled);
            if (got < 0) Fail("read");
            if (got == 0) {
                ended_ = true;
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        std::size_t cut = filled;
        if (!ended_) {
            while (cut > 0 && !IsSpace(slot.input[cut - 1])) --cut;
            if (cut == 0) {
                std::fprintf(stderr, "token longer than a chunk\n");
                std::exit(1);
            }
            carried_ = filled - cut;
            std::memcpy(carry_.get(), slot.input.get() + cut, carried_);
        }
        slot.inputSize = cut;
        return filled > 0;
    }

    static void convert(Slot& slot) {
        const char* p = slot.input.get();
        const char* const end = p + slot.inputSize;
        char* out = slot.output.get();
        while (p < end) {
            while (p < end && IsSpace(*p)) ++p;
            if (p == end) break;
            double value = 0.0;
            const char* stop = nullptr;
#if VELTRAL_REFERENCE_INTEGER_PARSE
            stop = veltral::ReadCommonNumber(p, end, value);
#endif
            if (stop == nullptr) {
                const auto result = std::from_chars(p, end, value);
                stop = result.ec == std::errc() ? result.ptr : nullptr;
            }
            if (stop == nullptr || (stop != end && !IsSpace(*stop))) {
                std::fprintf(stderr, "bad token\n");
                std::exit(1);
            }
            p = stop;
            std::memcpy(out, &kLines.text[TruncWord(value) * kLine], kLine);
            out += kLine;
        }
        slot.outputSize = static_cast<std::size_t>(out - slot.output.get());
    }

    void runAlone(int out) {
        Slot& slot = slots_[0];
        while (read(slot)) {
            convert(slot);
            WriteAll(out, slot.output.get(), slot.outputSize);
        }
    }

    void run(int out, int threads) {
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) workers.emplace_back([this] { work(); });
        for (std::size_t chunk = 0;; ++chunk) {
            Slot& slot = slots_[chunk % slots_.size()];
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [&] {
                    return (slot.state == Slot::Ready && slot.chunk == chunk) || chunks_ <= chunk;
                });
                if (!(slot.state == Slot::Ready && slot.chunk == chunk)) break;
            }
            WriteAll(out, slot.output.get(), slot.outputSize);
            std::lock_guard<std::mutex> lock(mutex_);
            slot.state = Slot::Free;
            freed_.notify_all();
        }
        for (std::thread& worker : workers) worker.join();
    }

  private:
    void work() {
        for (;;) {
            Slot* slot = nullptr;
            {
                std::lock_guard<std::mutex> reading(readMutex_);
                if (readEnded_) return;
                const std::size_t chunk = nextChunk_;
                slot = &slots_[chunk % slots_.size()];
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    freed_.wait(lock, [&] { return slot->state == Slot::Free; });
                    slot->state = Slot::Working;
                    slot->chunk = chunk;
                }
                if (!read(*slot)) {
                    readEnded_ = true;
                    std::lock_guard<std::mutex> lock(mutex_);
                    slot->state = Slot::Free;
                    chunks_ = chunk;
                    ready_.notify_all();
                    return;
                }
                ++nextChunk_;
            }
            convert(*slot);
            std::lock_guard<std::mutex> lock(mutex_);
            slot->state = Slot::Ready;
            ready_.notify_all();
        }
    }

    int fd_;
    std::size_t chunkBytes_;
    std::vector<Slot> slots_;
    std::unique_ptr<char[]> carry_;
    std::size_t carried_ = 0;
    bool ended_ = false;

    std::mutex readMutex_;
    std::size_t nextChunk_ = 0;
    bool readEnded_ = false;

    std::mutex mutex_;
    std::condition_variable freed_;
    std::condition_variable ready_;
    std::size_t chunks_ = static_cast<std::size_t>(-1);
};

}  // namespace

int main(int argc, char** argv) {
    int threads = 8;
    std::size_t chunkBytes = std::size_t{256} << 10;
    std::string output;
    const char* input = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-j" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (arg == "--chunk-size" && i + 1 < argc) {
            chunkBytes = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else {
            input = argv[i];
        }
    }
    if (input == nullptr || output.empty() || threads < 1 || chunkBytes < 64) {
        std::fprintf(
            stderr,
            "usage: veltral-bench-reference[-integer] [-j N] [--chunk-size BYTES] -o OUT FILE\n");
        return 2;
    }
    const int in = ::open(input, O_RDONLY | O_CLOEXEC);
    if (in < 0) Fail(input);
    const std::size_t slash = output.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash + 1);
    std::string temporary = folder + "/.reference.tmpXXXXXX";
    const int out = ::mkstemp(temporary.data());
    if (out < 0) Fail("mkstemp");

    Reference reference(in, chunkBytes, threads);
    if (threads == 1) {
        reference.runAlone(out);
    } else {
        reference.run(out, threads);
    }
    if (::fsync(out) != 0) Fail("fsync");
    if (::close(out) != 0) Fail("close");
    if (::rename(temporary.c_str(), output.c_str()) != 0) Fail("rename");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) Fail("fsync folder");
    ::close(dir);
    ::close(in);
    return 0;
}
