// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formats/text_scanner.h"
#include "formats/word_reader.h"
#include "words/shown_token.h"
#include "words/word_digits.h"

// What the readers of the text formats share: the scanner, the options and
// the texts of their errors. MakeWordReader picks among the readers.
namespace veltral::detail {

// Every byte but white space.
constexpr ByteSet NonSpaceBytes() {
    ByteSet set;
    for (int c = 0; c < 256; ++c) {
        set.has[c] = !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    }
    return set;
}
inline constexpr ByteSet kNonSpace = NonSpaceBytes();

// `token` without a "0x" / "0b" (`letter` 'x' or 'b', either case) in front.
inline std::string_view WithoutPrefix(std::string_view token, char letter) {
    if (token.size() > 2 && token[0] == '0' && (token[1] | 0x20) == letter) token.remove_prefix(2);
    return token;
}

// ASCII letters in lower case, for keywords of any case.
inline std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// "'TOKEN'", the token as every message shows one (ShownToken): its first
// 64 characters and "..." (so also for a token cut short, which is longer),
// control bytes and bytes outside UTF-8 as \xHH.
inline std::string QuotedToken(std::string_view token) {
    std::string text(1, '\'');  // (not "'" + ...: a false -Wrestrict in GCC 12)
    text += ShownToken(token);
    text += '\'';
    return text;
}

// "'TOKEN' is not a N-bit word".
inline std::string NotAWordMessage(std::string_view token, int bits) {
    return QuotedToken(token) + " is not a " + std::to_string(bits) + "-bit word";
}

class ScannedWordReader : public WordReader {
  public:
    ScannedWordReader(int fd, const std::string& name, const WordReadOptions& options)
        : scanner_(fd, name), options_(options) {}

    std::uint64_t bytesRead() const noexcept override { return scanner_.bytesRead(); }

  protected:
    const WordFormat& word() const noexcept { return options_.word; }

    static std::string quoted(std::string_view token) { return QuotedToken(token); }
    [[noreturn]] void fail(const std::string& message, std::size_t line) const {
        throw WordFileError(message, line);
    }
    [[noreturn]] void notAWord(std::string_view token, std::size_t line) const {
        fail(NotAWordMessage(token, word().bits), line);
    }
    // "expected WHAT, not 'TOKEN'" for what comes next (the bytes up to the
    // next white space), or "..., not the end of the file".
    [[noreturn]] void expected(std::string_view what) {
        const std::size_t line = scanner_.line();
        if (scanner_.atEnd()) fail("expected " + std::string(what) + ", not the end of the file", line);
        const std::string_view token = scanner_.take(kNonSpace);
        fail("expected " + std::string(what) + ", not " + quoted(token), line);
    }
    // Skips everything (and the comments of `comments`) up to and past the
    // first `marker` (one or two bytes); false when the text ends first.
    bool skipPast(std::string_view marker, unsigned comments) {
        for (scanner_.skipSpace(comments); !scanner_.atEnd(); scanner_.skipSpace(comments)) {
            if (scanner_.peek() == static_cast<unsigned char>(marker[0]) &&
                (marker.size() == 1 || scanner_.peek(1) == static_cast<unsigned char>(marker[1]))) {
                for (std::size_t i = 0; i < marker.size(); ++i) scanner_.advance();
                return true;
            }
            scanner_.advance();
        }
        return false;
    }

    // The word of `digits` in `radix`, or notAWord naming `token`, the text
    // they were taken from.
    std::uint64_t wordOf(std::string_view token, std::string_view digits, Radix radix,
                         std::size_t line, bool signExtendHex = false) const {
        const auto parsed = scanner_.truncated()
                                ? std::nullopt
                                : ParseWordDigits(digits, word(), radix, signExtendHex);
        if (!parsed) notAWord(token, line);
        return *parsed;
    }
    std::uint64_t wordOf(std::string_view token, Radix radix, std::size_t line,
                         bool signExtendHex = false) const {
        return wordOf(token, token, radix, line, signExtendHex);
    }

    TextScanner scanner_;
    WordReadOptions options_;
};

// hex, memh, bin, memb and table (WordLineParser).
std::unique_ptr<WordReader> MakeLineWordReader(MemoryFormat format, int fd, const std::string& name,
                                               const WordReadOptions& options);
std::unique_ptr<WordReader> MakeCoeReader(MemoryFormat format, int fd, const std::string& name,
                                          const WordReadOptions& options);
std::unique_ptr<WordReader> MakeMifReader(int fd, const std::string& name,
                                          const WordReadOptions& options);
std::unique_ptr<WordReader> MakeIntelHexReader(int fd, const std::string& name,
                                               const WordReadOptions& options);
std::unique_ptr<WordReader> MakeCArrayReader(int fd, const std::string& name,
                                             const WordReadOptions& options);
std::unique_ptr<WordReader> MakeVhdlArrayReader(int fd, const std::string& name,
                                                const WordReadOptions& options);
std::unique_ptr<WordReader> MakeSvArrayReader(int fd, const std::string& name,
                                              const WordReadOptions& options);

}  // namespace veltral::detail
