// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

// What the fuzz targets share: the report of a mismatch, the runs that make
// long tokens of short inputs, the check of a message's quoted token, and a
// source that hands a text out in pieces.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "files/byte_source.h"

namespace veltral::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "MISMATCH: %s for %zu bytes: '", what, text.size());
    std::fwrite(text.data(), 1, std::min<std::size_t>(text.size(), 2000), stderr);
    std::fprintf(stderr, "'\n");
    std::abort();
}

inline bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The file's text, runs expanded while it stays within 1.5 MiB (past the
// reader's default block).
inline std::string Expand(std::string_view input) {
    constexpr std::size_t kLargest = 3 << 19;
    std::string text;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (static_cast<unsigned char>(input[i]) == 0xFE && i + 2 < input.size() &&
            text.size() < kLargest) {
            text.append(64 * static_cast<unsigned char>(input[i + 2]), input[i + 1]);
            i += 2;
        } else {
            text += input[i];
        }
    }
    return text;
}

inline bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The characters of a message's text: valid UTF-8 on one line, no control
// byte, an escape "\xHH" or "\u{FEFF}" counting as one.
inline std::size_t ShownCharacters(std::string_view shown, std::string_view token) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < shown.size();) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        if (byte < 0x20 || byte == 0x7F) Fail("control byte in a message", token);
        std::size_t length = 1;
        if (byte >= 0x80) {
            length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (i + length > shown.size()) Fail("cut sequence in a message", token);
            // The full check of well-formedness is the shown-token test's;
            // here every continuation byte must be one.
            for (std::size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(shown[i + k]) & 0xC0) != 0x80) {
                    Fail("stray byte in a message", token);
                }
            }
        } else if (shown.substr(i, 2) == "\\x" && i + 4 <= shown.size() &&
                   IsUpperHex(shown[i + 2]) && IsUpperHex(shown[i + 3])) {
            length = 4;  // an escaped byte
        } else if (shown.substr(i, 3) == "\\u{") {
            // A character that shows nothing, by its code: four to six
            // upper-case hex digits.
            std::size_t digits = 0;
            while (i + 3 + digits < shown.size() && IsUpperHex(shown[i + 3 + digits])) ++digits;
            if (digits >= 4 && digits <= 6 && i + 3 + digits < shown.size() &&
                shown[i + 3 + digits] == '}') {
                length = 4 + digits;
            }
        }
        i += length;
        ++characters;
    }
    return characters;
}

// A message's quoted token (ShownCharacters): at most 64 characters and
// "...".
inline void CheckShown(std::string_view shown, std::string_view token) {
    const std::size_t characters = ShownCharacters(shown, token);
    const bool cut = shown.size() >= 3 && shown.substr(shown.size() - 3) == "...";
    if (characters > 64 + (cut ? 3 : 0)) Fail("message too long", token);
    if (token.size() <= 64 && cut &&
        (token.size() < 3 || token.substr(token.size() - 3) != "...")) {
        Fail("short token cut in a message", token);
    }
}

// The file's bytes handed out in pieces whose sizes follow `pattern`.
class PatternSource : public veltral::ByteSource {
  public:
    PatternSource(std::string_view text, unsigned pattern)
        : text_(text), pattern_(pattern), state_(pattern * 2654435761u + 1) {}

    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t n = std::min(size, text_.size());
        if (pattern_ != 0) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 17;
            state_ ^= state_ << 5;
            n = std::min<std::size_t>(n, 1 + state_ % (pattern_ + 1));
        }
        std::memcpy(buffer, text_.data(), n);
        text_.remove_prefix(n);
        taken_ += n;
        return n;
    }

    std::size_t taken() const noexcept { return taken_; }

  private:
    std::string_view text_;
    unsigned pattern_;
    std::uint32_t state_;
    std::size_t taken_ = 0;
};

}  // namespace veltral::fuzz
