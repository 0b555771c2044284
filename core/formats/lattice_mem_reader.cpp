// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "formats/lattice_mem_layout.h"
#include "formats/scanned_word_reader.h"

namespace veltral::detail {
namespace {

constexpr ByteSet kSetting("#=", true);
constexpr ByteSet kHexDigits("", true);

enum class LatticeData { Bin, Hex, AddrHex };

// lattice-mem, as Lattice documents its memory-initialisation file: the
// header lines "#Format=Bin|Hex|AddrHex", "#Depth=1..65536", "#Width=N"
// (the word's N), "#AddrRadix=0..3", "#DataRadix=0..3" and "#Data", in this
// order, one a line, no comment among them (names in any case); then, with
// "#" and "//" comments to the end of a line: Bin and Hex, a word a line
// from address 0, in binary or hex digits (fewer than N bits taken as
// filled with 0 on the left); AddrHex, lines "ADDR:WORD WORD ..." in hex,
// each filling from ADDR on, in increasing addresses. Every address not
// given holds 0: there are Depth words.
class LatticeMemReader : public ScannedWordReader {
  public:
    using ScannedWordReader::ScannedWordReader;

    bool next(std::uint64_t& word) override {
        if (!started_) header();
        if (address_ == depth_) {
            while (!ended_) dataLine();  // a word beyond the depth is an error
            return false;
        }
        while (!ended_ && address_ - pendingStart_ >= pending_.size()) dataLine();
        const std::uint64_t at = address_ - pendingStart_;
        word = at < pending_.size() ? pending_[at] : 0;
        ++address_;
        return true;
    }

  private:
    // The value of the header line "#NAME=VALUE" that comes next, named
    // `name` (in any case).
    std::string setting(std::string_view name) {
        std::string line = "#";  // (not "#" + ...: a false -Wrestrict in GCC 12)
        line += name;
        scanner_.skipSpace(kNoComments);
        const std::size_t at = scanner_.line();
        settingLine_ = at;
        if (scanner_.atEnd()) expected(line);
        if (IsControlByte(scanner_.peek())) scanner_.failOnControlByte();
        const std::string text(scanner_.take(kSetting));
        if (scanner_.truncated()) tooLong(text, at);
        const std::size_t equals = text.find('=');
        if (Lower(text.substr(0, equals)) != Lower(line) ||
            (equals == std::string::npos) != (name == "Data")) {
            if (name != "Data") line += "=...";
            fail("expected the header line " + line + ", not " + quoted(text), at);
        }
        endOfLine();
        return equals == std::string::npos ? std::string() : text.substr(equals + 1);
    }

    // Blanks, a comment once past the header, and the line's end.
    void endOfLine() {
        scanner_.skipBlanks();
        if (started_ && startsComment()) scanner_.skipLine();
        if (scanner_.peek() >= 0 && scanner_.peek() != '\n') expected("the end of the line");
    }

    bool startsComment() {
        return scanner_.peek() == '#' || (scanner_.peek() == '/' && scanner_.peek(1) == '/');
    }

    std::uint64_t number(const std::string& text, std::string_view name, std::uint64_t most) {
        const auto n = ParseUnsigned(text, 10);
        if (!n || *n > most) {
            std::string setting = "#";
            setting += name;
            setting += '=';
            setting += text;
            fail(quoted(setting) + " is not a " + Lower(name) + " of 0 to " + std::to_string(most),
                 settingLine_);
        }
        return *n;
    }

    void header() {
        const std::string format = Lower(setting("Format"));
        if (format == "bin") {
            data_ = LatticeData::Bin;
        } else if (format == "hex") {
            data_ = LatticeData::Hex;
        } else if (format == "addrhex") {
            data_ = LatticeData::AddrHex;
        } else {
            fail(quoted(std::string("#Format=").append(format)) + " is not Bin, Hex or AddrHex",
                 settingLine_);
        }
        depth_ = number(setting("Depth"), "Depth", kLatticeMaxDepth);
        if (depth_ < kLatticeMinDepth) {
            fail("'#Depth=0' is not a depth of 1 to 65536", settingLine_);
        }
        const std::uint64_t width = number(setting("Width"), "Width", kLatticeMaxWidth);
        if (width != static_cast<std::uint64_t>(word().bits)) {
            fail("#Width=" + std::to_string(width) + " is not " + std::to_string(word().bits) +
                     " bits",
                 settingLine_);
        }
        number(setting("AddrRadix"), "AddrRadix", 3);
        number(setting("DataRadix"), "DataRadix", 3);
        setting("Data");
        started_ = true;
    }

    // The words of the next line that holds any, or the end of the file.
    void dataLine() {
        pending_.clear();
        for (;;) {
            scanner_.skipBlanks();
            if (scanner_.atEnd()) {
                ended_ = true;  // the rest holds 0
                pendingStart_ = address_;
                return;
            }
            if (scanner_.peek() == '\n') {
                scanner_.advance();
                continue;
            }
            if (startsComment()) {
                scanner_.skipLine();
                continue;
            }
            break;
        }
        const std::size_t line = scanner_.line();
        if (IsControlByte(scanner_.peek())) scanner_.failOnControlByte();
        pendingStart_ = address_;
        if (data_ == LatticeData::AddrHex) {
            const std::string text(scanner_.take(kHexDigits));
            if (scanner_.truncated()) tooLong(text, line);
            const auto address = ParseUnsigned(text, 16);
            if (!address) fail(quoted(text) + " is not an address", line);
            scanner_.skipBlanks();
            if (scanner_.peek() != ':') expected("':' after the address");
            scanner_.advance();
            if (*address < address_) {
                fail("address " + text + " comes before the words already given", line);
            }
            pendingStart_ = *address;
            for (;;) {
                scanner_.skipBlanks();
                if (scanner_.atEnd() || scanner_.peek() == '\n' || startsComment()) break;
                pending_.push_back(takeWord(line, Radix::Hex));
            }
            if (pending_.empty()) fail(quoted(text) + " has no word after it", line);
        } else {
            pending_.push_back(takeWord(line, data_ == LatticeData::Hex ? Radix::Hex : Radix::Bin));
        }
        endOfLine();
        if (pendingStart_ + pending_.size() > depth_) {
            fail("more words than #Depth=" + std::to_string(depth_), line);
        }
        // The addresses before the line's first word hold 0.
        pending_.insert(pending_.begin(), pendingStart_ - address_, 0);
        pendingStart_ = address_;
    }

    std::uint64_t takeWord(std::size_t line, Radix radix) {
        const std::string_view text = scanner_.take(kHexDigits);
        if (text.empty()) expected("a word");
        return wordOf(text, radix, line);
    }

    bool started_ = false;
    bool ended_ = false;
    std::size_t settingLine_ = 0;  // the line of the last header line read
    LatticeData data_ = LatticeData::Hex;
    std::uint64_t depth_ = 0;
    std::uint64_t address_ = 0;       // of the next word handed out
    std::uint64_t pendingStart_ = 0;  // the address of pending_[0]
    std::vector<std::uint64_t> pending_;
};

}  // namespace

std::unique_ptr<WordReader> MakeLatticeMemReader(ByteSource& source,
                                                 const WordReadOptions& options) {
    return std::make_unique<LatticeMemReader>(source, options);
}

}  // namespace veltral::detail
