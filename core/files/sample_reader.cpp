#include "files/sample_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "files/file_error.h"

namespace veltral {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr char kEndOfText = 0x1A;

// Whitespace by the sample file's rules, and the end-of-text byte, as a table.
struct ByteClasses {
    bool separator[256] = {};
    constexpr ByteClasses() {
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
            separator[static_cast<unsigned char>(c)] = true;
        }
        separator[static_cast<unsigned char>(kEndOfText)] = true;
    }
};
constexpr ByteClasses kClasses;

bool EndsToken(char c) { return kClasses.separator[static_cast<unsigned char>(c)]; }

// The first byte from `p` on that ends a token, or `end`. Eight bytes at a
// time while none of them is below 0x21, the range that holds every byte
// ending a token; a word with such a byte is looked at from that byte on.
const char* TokenEnd(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighBits = 0x8080808080808080u;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The lowest byte flagged here is exactly the first one below 0x21.
            const std::uint64_t low = (word - 0x21 * kOnes) & ~word & kHighBits;
            if (low != 0) {
                p += std::countr_zero(low) / 8;
                break;
            }
            p += 8;
        }
    }
    while (p < end && !EndsToken(*p)) ++p;
    return p;
}

}  // namespace

TokenReader::TokenReader(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), block_(new char[kBlockSize]) {}

bool TokenReader::fill() {
    if (endOfText_) return false;
    for (;;) {
        const ssize_t got = ::read(fd_, block_.get(), kBlockSize);
        if (got > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(got);
            bytesRead_ += static_cast<std::uint64_t>(got);
            return true;
        }
        if (got == 0) {
            endOfText_ = true;
            return false;
        }
        if (errno != EINTR) throw FileError(FileError::Action::Read, name_, errno);
    }
}

bool TokenReader::next(std::string_view& token) {
    carry_.clear();
    // Skip whitespace, counting lines. Local pointers, since every byte read
    // through a char could otherwise alias the members.
    const char* p = block_.get() + pos_;
    const char* end = block_.get() + end_;
    for (;;) {
        if (p == end) {
            pos_ = end_;
            if (!fill()) return false;
            p = block_.get();
            end = p + end_;
        }
        const char c = *p;
        if (c == kEndOfText) {
            endOfText_ = true;
            pos_ = end_ = 0;
            return false;
        }
        if (!EndsToken(c)) break;
        if (c == '\n') ++currentLine_;
        ++p;
    }
    tokenLine_ = currentLine_;
    const char* begin = p;
    p = TokenEnd(p, end);
    pos_ = static_cast<std::size_t>(p - block_.get());
    if (p < end) {
        token = std::string_view(begin, static_cast<std::size_t>(p - begin));
        return true;
    }
    // The token runs to the end of the block: gather it across blocks.
    carry_.assign(begin, static_cast<std::size_t>(p - begin));
    while (fill()) {
        while (pos_ < end_ && !EndsToken(block_[pos_])) ++pos_;
        carry_.append(block_.get(), pos_);
        if (pos_ < end_) break;
    }
    token = carry_;
    return true;
}

InputFile::InputFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw FileError(FileError::Action::Open, path, errno);
    struct stat status {};
    if (::fstat(fd_, &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            ::close(fd_);
            throw FileError(FileError::Action::Open, path, EISDIR);
        }
        if (S_ISREG(status.st_mode)) size_ = static_cast<std::int64_t>(status.st_size);
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

InputFile::~InputFile() { ::close(fd_); }

std::vector<double> LoadSamples(const std::string& path, char separator) {
    InputFile file(path);
    TokenReader reader(file.fd(), path);
    std::vector<double> values;
    if (file.size() > 0) values.reserve(static_cast<std::size_t>(file.size() / 16));
    std::string_view token;
    while (reader.next(token)) {
        double value = 0.0;
        if (ParseNumber(token, separator, value) != ParseStatus::Ok) {
            throw TokenError(std::string(token), reader.line());
        }
        values.push_back(value);
    }
    values.shrink_to_fit();
    return values;
}

}  // namespace veltral
