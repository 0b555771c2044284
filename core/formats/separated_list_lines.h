// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "formats/word_list_lines.h"

namespace veltral::detail {

// The plain lines of a list of literals separated by commas, as the
// writers of coe, c, vhdl and sv write it: blanks, then literals each
// followed by "," and one space, the line's last by "," and its end. The
// word just before a chunk (`afterWord`) is followed by the rest of its
// line: "," and more literals, or the line's end. `Literal` takes one
// literal at p (moving p past it) into a word, or is false for a literal
// that is not plain; what follows the literal is for the lines to check.
template <class Literal>
class SeparatedListLines : public WordListLines {
  public:
    explicit SeparatedListLines(Literal literal) : literal_(std::move(literal)) {}

    void read(const char* begin, const char* end, bool afterWord, std::vector<std::uint64_t>& words,
              ListPiece& piece) const override {
        piece = ListPiece{};
        piece.stop = begin;
        const char* p = begin;
        for (bool first = afterWord;; first = false) {
            const std::size_t held = words.size();
            const char* q = p;
            const char* lastWordEnd = nullptr;
            std::uint64_t word = 0;
            bool plain = true;
            if (!first) {
                while (q != end && (*q == ' ' || *q == '\t')) ++q;
                plain = literal_(q, end, word);
                if (plain) {
                    words.push_back(word);
                    lastWordEnd = q;
                }
            }
            while (plain) {
                if (q == end || *q != ',') {
                    plain = false;
                    break;
                }
                ++q;
                if (TakeLineEnd(q, end)) break;
                plain = q != end && *q == ' ' && literal_(++q, end, word);
                if (plain) {
                    words.push_back(word);
                    lastWordEnd = q;
                }
            }
            if (!plain) {
                words.resize(held);
                break;
            }
            ++piece.lines;
            if (lastWordEnd != nullptr) {
                piece.lastWordEnd = lastWordEnd;
                piece.lastWordLines = piece.lines - 1;
            }
            p = piece.stop = q;
        }
    }

  private:
    Literal literal_;
};

template <class Literal>
std::unique_ptr<WordListLines> MakeSeparatedListLines(Literal literal) {
    return std::make_unique<SeparatedListLines<Literal>>(std::move(literal));
}

}  // namespace veltral::detail
