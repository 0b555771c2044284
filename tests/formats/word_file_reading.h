// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "formats/word_reader.h"
#include "temp_folder.h"

// The readers' tests read a text as a file of words, and tell the fault
// it brings.
namespace veltral::testing {

using Words = std::vector<std::uint64_t>;

inline Words Read(MemoryFormat format, const std::string& text, const WordFormat& word = {},
                  ByteOrder order = ByteOrder::Little) {
    TempFolder folder;
    return ReadWordFile(folder.write("words", text), format, {word, order});
}

struct Failure {
    std::string message;
    std::size_t line = 0;
    bool operator==(const Failure&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Failure& failure) {
    return out << failure.line << ": " << failure.message;
}

// The reader's error on `text`, or "no error".
inline Failure ReadFailure(MemoryFormat format, const std::string& text,
                           const WordFormat& word = {}) {
    try {
        Read(format, text, word);
    } catch (const WordFileError& e) {
        return {e.what(), e.line()};
    }
    return {"no error", 0};
}

}  // namespace veltral::testing
