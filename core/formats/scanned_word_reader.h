// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text_scanner.h"
#include "formats/word_file_messages.h"
#include "formats/word_reader.h"
#include "words/shown_token.h"
#include "words/word_digits.h"

// What the readers of the text formats share: the scanner, the options and
// the texts of their errors. MakeWordReader picks among the readers.
namespace veltral::detail {

// ASCII letters in lower case, for keywords of any case.
inline std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

class ScannedWordReader : public WordReader {
  public:
    ScannedWordReader(ByteSource& source, const WordReadOptions& options)
        : scanner_(source), options_(options) {}
    // A reader that goes on from `at` in a file, `source` holding its bytes
    // from there on (see WordReader::resumeAt); the subclass sets the rest
    // of its state as the reader it goes on for had it.
    ScannedWordReader(ByteSource& source, const WordReadOptions& options, const TextPoint& at)
        : scanner_(source, at.line, false), options_(options), base_(at.offset) {}

    std::uint64_t bytesRead() const noexcept override { return scanner_.bytesRead(); }
    TextPoint point() const noexcept override {
        return {base_ + scanner_.sourceOffset(), scanner_.line()};
    }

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
    // "'TOKEN...' is longer than 1024 characters" (TooLongMessage).
    [[noreturn]] void tooLong(std::string_view token, std::size_t line) const {
        fail(TooLongMessage(token, TextScanner::kMaxToken), line);
    }

    // Reads the text before the array, with the comments of `comments`, up
    // to and past the first `opening` ("{", "'{", "(") that follows
    // `assignment` ("=", ":="), white space and comments between them.
    // Returns false for a text without one that holds a comment beginning
    // "No samples: no array.", as the writers write for no words; throws
    // "no array found" for any other such text. Stops at a byte no such
    // text holds: a control byte, or a run of more than 1024 bytes without
    // white space. `declaration`, when given, gets the runs of bytes without
    // white space (their first 257 bytes) between the last ';', '{' or '}'
    // and the array: "static", "const", "uint16_t", "t[4]".
    bool findArray(std::string_view assignment, std::string_view opening, unsigned comments,
                   std::vector<std::string>* declaration = nullptr) {
        scanner_.watchComments(kNoArrayNote);
        const auto endRun = [&](std::string& run) {
            if (declaration == nullptr || run.empty()) return;
            const std::size_t last = run.find_last_of(";{}");
            if (last != std::string::npos) {
                declaration->clear();
                run.erase(0, last + 1);
            }
            if (!run.empty()) declaration->push_back(run);
        };
        std::string run;  // the start of the run of bytes without white space
        std::size_t runLength = 0;
        std::size_t runLine = 0;
        constexpr std::uint64_t kNoRun = ~std::uint64_t{0};
        std::uint64_t runEnd = kNoRun;  // where the run last ended
        for (;;) {
            scanner_.skipSpace(comments);
            if (scanner_.atEnd()) break;
            if (scanner_.offset() != runEnd) {  // white space or a comment ended the run
                endRun(run);
                run.clear();
                runLength = 0;
                runLine = scanner_.line();
            }
            if (IsControlByte(scanner_.peek())) scanner_.failOnControlByte();
            if (comesNext(assignment)) {
                endRun(run);
                run.clear();
                advance(assignment.size());
                scanner_.skipSpace(comments);
                if (comesNext(opening)) {
                    advance(opening.size());
                    return true;
                }
                if (declaration != nullptr) declaration->clear();
                runEnd = kNoRun;  // a new run follows
                continue;
            }
            if (run.size() < kTokenTextKept) run += static_cast<char>(scanner_.peek());
            scanner_.advance();
            if (++runLength > TextScanner::kMaxToken) tooLong(run, runLine);
            runEnd = scanner_.offset();
        }
        if (!scanner_.noted()) fail("no array found", scanner_.line());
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

  private:
    std::uint64_t base_ = 0;  // the file's bytes before the source's first
    static constexpr std::string_view kNoArrayNote = "No samples: no array.";

    bool comesNext(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (scanner_.peek(i) != static_cast<unsigned char>(bytes[i])) return false;
        }
        return true;
    }
    void advance(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) scanner_.advance();
    }
};

// hex, memh, bin, memb and table (WordLineParser).
std::unique_ptr<WordReader> MakeLineWordReader(MemoryFormat format, ByteSource& source,
                                               const WordReadOptions& options);
std::unique_ptr<WordReader> MakeCoeReader(MemoryFormat format, ByteSource& source,
                                          const WordReadOptions& options);
std::unique_ptr<WordReader> MakeMifReader(ByteSource& source, const WordReadOptions& options);
std::unique_ptr<WordReader> MakeIntelHexReader(ByteSource& source, const WordReadOptions& options);
std::unique_ptr<WordReader> MakeQuartusHexReader(ByteSource& source,
                                                 const WordReadOptions& options);
std::unique_ptr<WordReader> MakeXilinxMemReader(ByteSource& source, const WordReadOptions& options);
std::unique_ptr<WordReader> MakeLatticeMemReader(ByteSource& source,
                                                 const WordReadOptions& options);
std::unique_ptr<WordReader> MakeCsvReader(ByteSource& source, const WordReadOptions& options);
std::unique_ptr<WordReader> MakeNpyReader(ByteSource& source, const WordReadOptions& options);
std::unique_ptr<WordReader> MakeCArrayReader(ByteSource& source, const WordReadOptions& options);
std::unique_ptr<WordReader> MakeVhdlArrayReader(ByteSource& source, const WordReadOptions& options);
std::unique_ptr<WordReader> MakeSvArrayReader(ByteSource& source, const WordReadOptions& options);

}  // namespace veltral::detail
