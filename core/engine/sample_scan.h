// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text_chunk_reader.h"
#include "files/sample_text.h"
#include "words/common_number.h"
#include "words/number_text.h"
#include "words/shown_token.h"

namespace veltral {

// A sample that stops a conversion, found in a chunk.
struct SampleFault {
    enum class Kind {
        None,
        NotANumber,   // the token is not a number, or lies beyond a double
        DoesNotFit,   // its word overflows where overflow is an error
        TooMuchData,  // its word lies beyond the output's address space (ihex)
    };
    Kind kind = Kind::None;
    std::size_t line = 0;  // counted from the chunk's start: 1 is its first line
    std::string token;     // its first kTokenTextKept bytes

    void set(Kind what, std::size_t at, std::string_view text) {
        kind = what;
        line = at;
        token.assign(text.substr(0, kTokenTextKept));
    }
};

// How far the scan of a chunk has come, so that it can go on after its
// results so far were handed on.
struct ScanCursor {
    const char* next = nullptr;  // the first byte not yet scanned
    std::size_t lines = 0;       // line feeds passed since the chunk's start
    bool longTokenTaken = false;

    explicit ScanCursor(const TextChunk& chunk) noexcept : next(chunk.begin) {}
    ScanCursor() = default;
};

// What a scan's visitor says after taking a sample.
enum class Take {
    Next,   // go on
    Full,   // taken; stop here, the results must be handed on first
    Fault,  // not taken: the visitor has set the fault
};

enum class ScanEnd { Done, Full, Fault };

// The samples of `chunk` from `cursor` on, each handed to
// visit(value, token, line) -> Take in order (line counted as in
// SampleFault). One pass over the bytes: the token ends where the fast
// parse stopped, at whitespace; anything else (rare forms, long tokens,
// errors) is decided by ParseNumber on the whole token, with the same
// results as TokenReader. A token that is not a number sets `fault` and
// ends the scan.
template <typename Visit>
ScanEnd ScanSamples(const TextChunk& chunk, ScanCursor& cursor, char separator, SampleFault& fault,
                    Visit&& visit) {
    if (chunk.longToken) {
        if (cursor.longTokenTaken) return ScanEnd::Done;
        cursor.longTokenTaken = true;
        if (chunk.longStatus != ParseStatus::Ok) {
            fault.set(SampleFault::Kind::NotANumber, 1, chunk.longText);
            return ScanEnd::Fault;
        }
        switch (visit(chunk.longValue, std::string_view(chunk.longText), std::size_t{1})) {
            case Take::Next:
                return ScanEnd::Done;
            case Take::Full:
                return ScanEnd::Full;
            case Take::Fault:
                return ScanEnd::Fault;
        }
    }
    const char* p = cursor.next;
    const char* const end = chunk.end;
    std::size_t lines = cursor.lines;
    const bool fast = separator == '.';
    for (;;) {
        while (p != end && IsSampleSpace(*p)) {
            lines += *p == '\n' ? 1 : 0;
            ++p;
        }
        if (p == end) break;
        const char* const start = p;
        double value = 0.0;
        const char* stop = fast ? ReadCommonNumber(p, end, value) : nullptr;
        if (stop != nullptr && (stop == end || IsSampleSpace(*stop))) {
            p = stop;
        } else {
            p = SampleTokenEnd(start, end);
            const std::string_view token(start, static_cast<std::size_t>(p - start));
            if (ParseNumber(token, separator, value) != ParseStatus::Ok) {
                fault.set(SampleFault::Kind::NotANumber, lines + 1, token);
                cursor.next = p;
                cursor.lines = lines;
                return ScanEnd::Fault;
            }
        }
        const Take take =
            visit(value, std::string_view(start, static_cast<std::size_t>(p - start)), lines + 1);
        if (take != Take::Next) {
            cursor.next = p;
            cursor.lines = lines;
            if (take == Take::Fault) return ScanEnd::Fault;
            // Full: the whitespace after the token is scanned on the next call.
            return p == end ? ScanEnd::Done : ScanEnd::Full;
        }
    }
    cursor.next = p;
    cursor.lines = lines;
    return ScanEnd::Done;
}

}  // namespace veltral
