#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "words/number_text.h"

namespace veltral {

// The conversion error for a token of a sample file, with the 1-based line
// (counted by line feeds) on which the token stands. what() is the same as
// ConvertError's.
class TokenError : public ConvertError {
public:
    TokenError(std::string token, std::size_t line) : ConvertError(std::move(token)), line_(line) {}
    std::size_t line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// Splits the text of an open file into tokens, streaming it in large blocks.
// A token is a maximal run of bytes other than the six whitespace bytes
// space, tab, LF, VT, FF and CR (so CR LF, LF and CR-only files read alike);
// a byte 0x1A ends the text. Tokens may be of any length. Bytes 0x80..0xFF
// are token bytes (a byte-order mark stays part of the first token).
class TokenReader {
public:
    // Reads from `fd`, which stays owned by the caller; `name` is used in
    // error messages.
    TokenReader(int fd, std::string name);

    // The next token, valid until the next call; false at the end of the
    // text. Throws FileError when reading fails.
    bool next(std::string_view& token);

    // The 1-based line of the token last returned.
    std::size_t line() const noexcept { return tokenLine_; }
    // Bytes taken from the file so far.
    std::uint64_t bytesRead() const noexcept { return bytesRead_; }

private:
    bool fill();

    int fd_;
    std::string name_;
    std::unique_ptr<char[]> block_;  // not zeroed: read() fills the part in use
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool endOfText_ = false;
    std::string carry_;  // a token that spans two blocks
    std::size_t currentLine_ = 1;
    std::size_t tokenLine_ = 0;
    std::uint64_t bytesRead_ = 0;
};

// An open input file, closed when it goes out of scope. Opening fails with
// FileError (Open) for a missing file, no access or a folder (EISDIR).
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int fd() const noexcept { return fd_; }
    // The size in bytes of a regular file, otherwise -1.
    std::int64_t size() const noexcept { return size_; }

private:
    int fd_;
    std::int64_t size_ = -1;
};

// Reads every sample of the sample file at `path`, in file order, each token
// converted by ParseNumber with `separator`. Throws FileError when the file
// cannot be opened or read, TokenError for the first token that is not a
// number or lies beyond the range of a double. The file is always closed,
// and nothing is returned on failure, so a failed load leaves the caller's
// samples as they were.
std::vector<double> LoadSamples(const std::string& path, char separator = '.');

}  // namespace veltral
