// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Feeds arbitrary bytes through the whole reading path of a sample file (the
// byte-order mark, tokens cut across reads and blocks of any size, the number
// of each token, the error and its message) and through the number reader
// and StrToFloat, checking every answer against an independent reference.
//
// Input layout: byte 0 chooses the decimal separator (bit 0: "," instead of
// ".") and how the text is cut into the pieces that each read returns (bits
// 1..7, 0: whole); byte 1 the reader's block size (0: its default of 1 MiB,
// otherwise 3 + the byte). The rest is the file's text, in which FE c n
// stands for 64·n copies of the byte c, so that short inputs make tokens of
// thousands of bytes (up to 1.5 MiB in all).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_source.h"
#include "files/sample_reader.h"
#include "fuzz_input.h"
#include "reference_number.h"
#include "words/decimal_separator.h"
#include "words/number_text.h"
#include "words/shown_token.h"

namespace {

using veltral::fuzz::CheckShown;
using veltral::fuzz::Expand;
using veltral::fuzz::Fail;
using veltral::fuzz::PatternSource;
using veltral::fuzz::ReferenceNumber;
using veltral::fuzz::SameDouble;

void CheckParseNumber(std::string_view text, char separator) {
    const ReferenceNumber expected = veltral::fuzz::ReadReferenceNumber(text, separator);
    double value = 12345.0;
    const veltral::ParseStatus status = veltral::ParseNumber(text, separator, value);
    if (const char* wrong = veltral::fuzz::WrongAnswer(expected, status, value)) Fail(wrong, text);
}

// StrToFloat ignores spaces around the number and names the text as given.
void CheckStrToFloat(std::string_view text, char separator) {
    std::string_view inner = text;
    const std::size_t first = inner.find_first_not_of(' ');
    inner = first == std::string_view::npos ? std::string_view() : inner.substr(first);
    inner = inner.substr(0, inner.find_last_not_of(' ') + 1);
    const ReferenceNumber expected = veltral::fuzz::ReadReferenceNumber(inner, separator);
    try {
        const double value = veltral::StrToFloat(text);
        if (expected.kind != ReferenceNumber::Kind::Finite) Fail("StrToFloat accepted", text);
        if (!SameDouble(value, expected.value)) Fail("StrToFloat value", text);
    } catch (const veltral::ConvertError& e) {
        if (expected.kind == ReferenceNumber::Kind::Finite) Fail("StrToFloat rejected", text);
        if (e.text() != text) Fail("StrToFloat error text", text);
        const std::string_view message = e.what();
        const std::string_view tail = "' is not a valid floating point value";
        if (message.size() < 1 + tail.size() || message.front() != '\'' ||
            message.substr(message.size() - tail.size()) != tail) {
            Fail("StrToFloat message", text);
        }
        CheckShown(message.substr(1, message.size() - 1 - tail.size()), text);
    }
}

struct Token {
    std::string_view text;
    std::size_t line;
    std::size_t offset;  // of its first byte in the file
};

// Tokens by the sample file's rules: a byte-order mark at the very start
// skipped, runs of bytes other than the six whitespace bytes, up to the
// first 0x1A; lines counted by line feeds.
std::vector<Token> ReferenceTokens(std::string_view file) {
    std::vector<Token> tokens;
    const std::string_view whitespace(" \t\n\v\f\r", 6);
    std::size_t p = file.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const std::string_view text = file.substr(0, file.find('\x1A'));
    std::size_t line = 1;
    while (p < text.size()) {
        if (whitespace.find(text[p]) != std::string_view::npos) {
            if (text[p] == '\n') ++line;
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end < text.size() && whitespace.find(text[end]) == std::string_view::npos) ++end;
        tokens.push_back({text.substr(p, end - p), line, p});
        p = end;
    }
    return tokens;
}

void CheckReader(std::string_view file, unsigned pattern, std::size_t block, char separator) {
    const std::vector<Token> expected = ReferenceTokens(file);
    PatternSource source(file, pattern);
    veltral::TokenReader reader(source, separator, block);
    std::size_t count = 0;
    try {
        double value = 0.0;
        while (reader.next(value)) {
            if (count == expected.size()) Fail("extra token", reader.token());
            const Token& token = expected[count];
            if (reader.token() != token.text.substr(0, veltral::kTokenTextKept)) {
                Fail("token differs", token.text);
            }
            if (reader.line() != token.line) Fail("line differs", token.text);
            const ReferenceNumber number =
                veltral::fuzz::ReadReferenceNumber(token.text, separator);
            if (number.kind != ReferenceNumber::Kind::Finite) Fail("bad token read", token.text);
            if (!SameDouble(value, number.value)) Fail("reader's value", token.text);
            ++count;
        }
    } catch (const veltral::TokenError& e) {
        if (count == expected.size()) Fail("error after the last token", file);
        const Token& token = expected[count];
        const ReferenceNumber number = veltral::fuzz::ReadReferenceNumber(token.text, separator);
        if (number.kind == ReferenceNumber::Kind::Finite) Fail("good token refused", token.text);
        if (e.text() != token.text.substr(0, veltral::kTokenTextKept)) {
            Fail("error text", token.text);
        }
        if (e.line() != token.line) Fail("error line", token.text);
        // Read no further than the message needs, past a block and the
        // first impossible character.
        std::size_t needed = token.offset + veltral::kTokenTextKept;
        if (number.impossibleAt != std::string_view::npos) {
            needed = std::max(needed, token.offset + number.impossibleAt + 1);
        } else {
            needed = token.offset + token.text.size() + 1;
        }
        if (source.taken() > needed + 2 * block + 3) Fail("read past a bad token", token.text);
        return;
    }
    if (count != expected.size()) Fail("token missing", file);
    double value = 0.0;
    if (reader.next(value)) Fail("token after the end", file);
    if (file.find('\x1A') == std::string_view::npos && reader.bytesRead() != file.size()) {
        Fail("bytes read", file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const unsigned pattern = data[0] >> 1;
    const std::size_t block = data[1] == 0 ? veltral::TokenReader::kBlockSize : 3u + data[1];
    const std::string file =
        Expand(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
    veltral::SetDecimalSeparator(separator);
    CheckParseNumber(file, separator);
    CheckStrToFloat(file, separator);
    CheckReader(file, pattern, block, separator);
    return 0;
}
