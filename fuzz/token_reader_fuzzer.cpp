// Feeds arbitrary bytes to the sample file's token reader and number reader
// and checks every answer against an independent reference.
//
// Input layout: byte 0 chooses the decimal separator (bit 0: "," instead of
// ".") and how the text is cut into the pieces that each read() returns
// (bits 1..7), so that tokens also span reads; the rest is the file's text.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "words/decimal_separator.h"
#include "words/number_text.h"
#include "reference_number.h"
#include "files/sample_reader.h"

namespace {

using veltral::fuzz::ReferenceNumber;

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "MISMATCH: %s for %zu bytes: '", what, text.size());
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fprintf(stderr, "'\n");
    std::abort();
}

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckParseNumber(std::string_view text, char separator) {
    const ReferenceNumber expected = veltral::fuzz::ReadReferenceNumber(text, separator);
    double value = 12345.0;
    const veltral::ParseStatus status = veltral::ParseNumber(text, separator, value);
    switch (expected.kind) {
        case ReferenceNumber::Kind::Invalid:
            if (status != veltral::ParseStatus::Invalid) Fail("accepted outside the syntax", text);
            break;
        case ReferenceNumber::Kind::Overflow:
            if (status != veltral::ParseStatus::Overflow) Fail("overflow not reported", text);
            break;
        case ReferenceNumber::Kind::Finite:
            if (status != veltral::ParseStatus::Ok) Fail("valid number rejected", text);
            if (!SameDouble(value, expected.value)) Fail("wrong value", text);
            break;
    }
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
        const std::string message =
            "'" + std::string(text) + "' is not a valid floating point value";
        // what() is a C string: a NUL byte in the text ends it there.
        if (std::strcmp(message.c_str(), e.what()) != 0) Fail("StrToFloat message", text);
    }
}

struct Token {
    std::string_view text;
    std::size_t line;
};

// Tokens by the sample file's rules: runs of bytes other than the six
// whitespace bytes, up to the first 0x1A; lines counted by line feeds.
std::vector<Token> ReferenceTokens(std::string_view text) {
    std::vector<Token> tokens;
    const std::string_view whitespace(" \t\n\v\f\r", 6);
    text = text.substr(0, text.find('\x1A'));
    std::size_t line = 1;
    std::size_t p = 0;
    while (p < text.size()) {
        if (whitespace.find(text[p]) != std::string_view::npos) {
            if (text[p] == '\n') ++line;
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end < text.size() && whitespace.find(text[end]) == std::string_view::npos) ++end;
        tokens.push_back({text.substr(p, end - p), line});
        p = end;
    }
    return tokens;
}

// Sends `text` as packets of a sequenced-packet socket, so that each read()
// on the other end returns exactly one piece; returns the reading end.
int SendInPieces(std::string_view text, unsigned pattern) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) std::abort();
    int bufferSize = 1 << 20;
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
    std::uint32_t state = pattern * 2654435761u + 1;
    std::size_t pieces = 0;
    while (!text.empty()) {
        std::size_t size = text.size();
        // A bounded number of pieces keeps the socket's buffer from filling.
        if (pattern != 0 && pieces < 64) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            size = std::min<std::size_t>(size, 1 + state % (pattern + 1));
        }
        if (::send(ends[0], text.data(), size, 0) != static_cast<ssize_t>(size)) std::abort();
        text.remove_prefix(size);
        ++pieces;
    }
    ::close(ends[0]);
    return ends[1];
}

void CheckTokenReader(std::string_view text, unsigned pattern, char separator) {
    const std::vector<Token> expected = ReferenceTokens(text);
    const int fd = SendInPieces(text, pattern);
    veltral::TokenReader reader(fd, "fuzz");
    std::string_view token;
    std::size_t count = 0;
    while (reader.next(token)) {
        if (count == expected.size()) Fail("extra token", token);
        if (token != expected[count].text) Fail("token differs", expected[count].text);
        if (reader.line() != expected[count].line) Fail("line differs", token);
        CheckParseNumber(token, separator);
        ++count;
    }
    if (count != expected.size()) Fail("token missing", text);
    if (reader.next(token)) Fail("token after the end", text);
    if (text.find('\x1A') == std::string_view::npos && reader.bytesRead() != text.size()) {
        Fail("bytes read", text);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const unsigned pattern = data[0] >> 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    veltral::SetDecimalSeparator(separator);
    CheckParseNumber(text, separator);
    CheckStrToFloat(text, separator);
    CheckTokenReader(text, pattern, separator);
    return 0;
}
