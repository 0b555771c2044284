// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/byte_source.h"
#include "files/sample_file.h"
#include "words/decimal_scanner.h"

namespace veltral {

// Reads the samples of a sample file from a byte source, in blocks, in
// memory bounded by the block whatever the input.
//
// A token is a maximal run of bytes other than the six whitespace bytes
// space, tab, LF, VT, FF and CR (so CR LF, LF and CR-only files read alike);
// a byte 0x1A ends the text. A UTF-8 byte-order mark (EF BB BF) as the first
// three bytes is skipped; anywhere else those bytes are token bytes, as are
// all bytes 0x80..0xFF. Every token must be a number by ParseNumber's
// syntax. Tokens may be of any length: one that runs past a block is read
// piece by piece (DecimalScanner), and a token that cannot be a number is
// reported at its first impossible character, without reading the rest.
class TokenReader {
  public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    // Reads `source`, which stays the caller's, with `separator` as the
    // decimal point, `blockSize` (at least 4) bytes at a time.
    explicit TokenReader(ByteSource& source, char separator = '.',
                         std::size_t blockSize = kBlockSize);

    // The next sample: true with `value` set to its token's number, false at
    // the end of the text (and on every later call). Throws TokenError for a
    // token that is not a number or lies beyond the range of a double,
    // FileError when reading fails.
    bool next(double& value);

    // The token of the last sample or error, for messages: whole, or its
    // first kTokenTextKept bytes when it is longer. Valid until the next call.
    std::string_view token() const noexcept { return token_; }
    // The 1-based line of that token.
    std::size_t line() const noexcept { return tokenLine_; }
    // Bytes taken from the source so far.
    std::uint64_t bytesRead() const noexcept { return bytesRead_; }

  private:
    bool fill();
    void skipByteOrderMark();
    bool nextPiece(const char*& begin, const char*& end, bool& more);
    bool readLongToken(const char* begin, const char* end, double& value);
    void keep(const char* begin, const char* end);

    ByteSource& source_;
    char separator_;
    std::size_t blockSize_;
    std::unique_ptr<char[]> block_;  // not zeroed: read() fills the part in use
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atStart_ = true;
    bool endOfText_ = false;
    std::string_view token_;
    std::string kept_;  // the start of a token that runs past its block
    DecimalScanner scanner_;
    std::size_t currentLine_ = 1;
    std::size_t tokenLine_ = 0;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace veltral
