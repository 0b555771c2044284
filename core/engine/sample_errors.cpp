// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "engine/sample_errors.h"

#include "words/shown_token.h"
#include "words/word_value.h"

namespace veltral {
namespace {

std::string DoesNotFit(std::string_view token, const WordFormat& word) {
    std::string text(1, '\'');
    text += ShownToken(token);
    text += "' does not fit in ";
    text += WordRangeText(word);
    return text;
}

std::string Unpaired(std::string_view token) {
    std::string text(1, '\'');
    text += ShownToken(token);
    text += "' is an I value without its Q: the samples are taken two at a time as I then Q";
    return text;
}

}  // namespace

SampleRangeError::SampleRangeError(std::string_view token, const WordFormat& word, std::size_t line)
    : std::range_error(DoesNotFit(token, word)), line_(line) {}

UnpairedSampleError::UnpairedSampleError(std::string_view token, std::size_t line)
    : std::runtime_error(Unpaired(token)), line_(line) {}

}  // namespace veltral
