// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

#include "words/shown_token.h"
#include "words/word_format.h"
#include "words/word_value.h"

// The texts of the word readers' errors that more than one reader gives.
namespace veltral::detail {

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

// "'TOKEN' is not a level of 16-bit two's complement words (-32768 to
// 32767)".
inline std::string NotALevelMessage(std::string_view token, const WordFormat& format) {
    return QuotedToken(token) + " is not a level of " + LevelRangeText(format);
}

// "'TOKEN...' is longer than 1024 characters", for an address, a count or an
// index that a reader does not keep whole (`limit` its longest).
inline std::string TooLongMessage(std::string_view token, std::size_t limit) {
    return QuotedToken(token) + " is longer than " + std::to_string(limit) + " characters";
}

// "'\x00' is not a text character", for a control byte.
inline std::string ControlByteMessage(char byte) {
    return QuotedToken(std::string_view(&byte, 1)) + " is not a text character";
}

// "the comment '/*' does not end", for a block comment the text ends in.
inline std::string UnclosedCommentMessage(std::string_view opening) {
    return "the comment " + QuotedToken(opening) + " does not end";
}

}  // namespace veltral::detail
