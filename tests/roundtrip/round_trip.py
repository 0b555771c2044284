#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
"""Round trip through veltral-convert against an exact rational reference.

For every code, rounding mode and word size in a table, samples around the
word's levels, ties and range ends are encoded into a memory file, and that
file is decoded back: the values printed must be exactly those the reference
gives (Python's fractions, nothing from the program), and so must the words.
Every readable format and radix takes its turn, and so do fraction bits
beyond the word and below zero, signed levels, and I/Q pairs in every
readable format, packed and interleaved. --frac auto is checked against the
reference's own choice.

Usage: round_trip.py VELTRAL_CONVERT
"""

import math
import os
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction

CONVERT = None

CODES = ["sm", "tc", "ob", "us"]
MODES = ["round", "trunc", "convergent", "nearest", "floor", "ceil",
         "half-zero", "half-down", "half-odd"]
BITS = [2, 5, 8, 16, 24, 33, 53, 64]
# Format and the options it is written with; --decode reads it with -i.
FORMATS = [("memh", []), ("hex", []), ("bin", []), ("memb", []), ("table", []),
           ("coe", []), ("coe", ["--radix", "dec"]), ("coe", ["--radix", "bin"]),
           ("coe-fir", []), ("coe-fir", ["--radix", "dec"]), ("mif", []),
           ("mif", ["--radix", "dec"]), ("mif", ["--radix", "bin"]), ("ihex", []),
           ("ihex", ["--byte-order", "big"]), ("c", []), ("vhdl", []), ("sv", []),
           ("levels", []), ("quartus-hex", []), ("xilinx-mem", []), ("lattice-mem", []),
           ("csv", []), ("npy", []), ("npy", ["--c-type", "signed"]),
           ("vhdl", ["--vhdl-type", "sfixed"])]


def options_for(code, bits, extra):
    """The format's options as the word takes them: sfixed holds two's
    complement words only, and no signed npy holds 64-bit unsigned levels."""
    if "sfixed" in extra and code != "tc":
        return []
    if "signed" in extra and code == "us" and bits == 64:
        return []
    return extra


def level_range(bits, code):
    half = 1 << (bits - 1)
    if code == "us":
        return 0, 2 * half - 1
    if code == "sm":
        return -(half - 1), half - 1
    return -half, half - 1


def rounded(x, mode):
    """The integer that `x` (a Fraction) rounds to in `mode`."""
    low = math.floor(x)
    rest = x - low
    if mode == "floor":
        return low
    if mode == "ceil":
        return low + (rest > 0)
    if mode == "trunc":
        return low if x >= 0 else low + (rest > 0)
    if rest != Fraction(1, 2):
        return low + (rest > Fraction(1, 2))
    tie = {"round": low + 1 if x > 0 else low,
           "convergent": low if low % 2 == 0 else low + 1,
           "nearest": low + 1,
           "half-zero": low if x > 0 else low + 1,
           "half-down": low,
           "half-odd": low if low % 2 != 0 else low + 1}
    return tie[mode]


def quantize(value, bits, frac, code, mode, overflow):
    """(level, word, overflowed) of a float by the definitions alone."""
    lowest, highest = level_range(bits, code)
    level = rounded(Fraction(value) * Fraction(2) ** frac, mode)
    overflowed = level < lowest or level > highest
    if overflowed and overflow == "wrap":
        if code == "sm":
            magnitude = abs(level) % (1 << (bits - 1))
            level = -magnitude if level < 0 else magnitude
        else:
            level %= 1 << bits
            if code != "us" and level >= 1 << (bits - 1):
                level -= 1 << bits
    elif overflowed:
        level = lowest if level < lowest else highest
    top = 1 << (bits - 1)
    if code == "sm":
        word = -level | top if level < 0 else level
    elif code == "us":
        word = level
    else:
        word = level % (1 << bits)
        if code == "ob":
            word ^= top
    return level, word, overflowed


def samples(bits, frac, code):
    """Values around the levels, ties and ends of the word, exact doubles."""
    lowest, highest = level_range(bits, code)
    unit = 2.0 ** -frac
    levels = [0, 1, 2, 3, -1, -2, -3, highest, highest - 1, lowest, lowest + 1,
              highest // 3, lowest // 3]
    values = []
    for level in levels:
        for offset in (0.0, 0.5, -0.5, 0.25):
            x = (level + offset) * unit  # exact while level keeps to 52 bits
            if float(Fraction(level) + Fraction(offset)) * unit != x:
                continue
            values += [x, math.nextafter(x, math.inf), math.nextafter(x, -math.inf)]
    values += [-0.0, 5e-324, -5e-324, (highest + 7) * unit, (lowest - 7) * unit,
               1e300, -1e300, 0.1, -0.7, 123456.789, -3.3e-9]
    return values


def run(arguments, stdin=None):
    result = subprocess.run([CONVERT] + arguments, input=stdin, capture_output=True, text=True)
    return result


class RoundTrip(unittest.TestCase):
    def test_every_code_mode_and_size(self):
        with tempfile.TemporaryDirectory() as folder:
            sample_file = os.path.join(folder, "samples.dat")
            words_file = os.path.join(folder, "words")
            turn = 0
            for bits in BITS:
                for code in CODES:
                    largest = bits if code == "us" else bits - 1
                    for mode in MODES:
                        for overflow in ("saturate", "wrap"):
                            turn += 1
                            # The default, fewer, none, more than the word has
                            # (small coefficients), below zero (large units) and
                            # both ends of the range.
                            frac = [largest, bits // 2, 0, largest + 1 + bits // 3,
                                    -1 - bits // 4, 128, -64][turn % 7]
                            fmt, extra = FORMATS[turn % len(FORMATS)]
                            with self.subTest(bits=bits, code=code, mode=mode,
                                              overflow=overflow, frac=frac, format=fmt,
                                              options=extra):
                                self.check(folder, sample_file, words_file, bits, frac,
                                           code, mode, overflow, fmt, extra)

    def check(self, folder, sample_file, words_file, bits, frac, code, mode, overflow, fmt,
              extra):
        values = samples(bits, frac, code)
        extra = options_for(code, bits, extra)
        with open(sample_file, "w") as out:
            out.write("".join(repr(v) + "\n" for v in values))
        word = ["--bits", str(bits), "--frac", str(frac), "--code", code]
        encoded = run(word + ["-m", mode, "--overflow", overflow, "-f", fmt] + extra +
                      ["-o", words_file, sample_file])
        self.assertEqual(encoded.returncode, 0, encoded.stderr)
        order = [o for o in extra if o == "big"] and ["--byte-order", "big"] or []
        decoded = run(["--decode", "-i", fmt] + word + order + [words_file])
        self.assertEqual(decoded.returncode, 0, decoded.stderr)
        got = decoded.stdout.splitlines()
        words = run(["--decode", "-i", fmt] + word + order + ["-f", "memh", words_file])
        self.assertEqual(words.returncode, 0, words.stderr)
        got_words = words.stdout.splitlines()
        self.assertEqual(len(got), len(values))
        written = open(words_file).read().splitlines() if fmt == "levels" else None
        for i, value in enumerate(values):
            level, word_bits, _ = quantize(value, bits, frac, code, mode, overflow)
            if written is not None:
                self.assertEqual(int(written[i]), level, "sample %r" % value)
            self.assertEqual(Fraction(got[i]), Fraction(level) / Fraction(2) ** frac,
                             "sample %r: %s" % (value, got[i]))
            self.assertEqual(int(got_words[i], 16), word_bits, "sample %r" % value)

    def test_pairs(self):
        """I/Q pairs, packed and interleaved, through the formats of words and
        back: each pair's words and values are those of its I and its Q."""
        layouts = ["packed", "interleaved"]
        pair_formats = [("memh", []), ("mif", ["--radix", "dec"]), ("ihex", []),
                        ("quartus-hex", []), ("csv", []), ("npy", []), ("coe", []),
                        ("xilinx-mem", []), ("lattice-mem", []), ("levels", []), ("table", []),
                        ("c", []), ("vhdl", []), ("sv", []), ("hex", []), ("memb", []),
                        ("ihex", ["--byte-order", "big"]), ("coe-fir", []), ("mif", [])]
        with tempfile.TemporaryDirectory() as folder:
            sample_file = os.path.join(folder, "pairs.dat")
            words_file = os.path.join(folder, "words")
            turn = 0
            for bits in [2, 8, 12, 16, 24, 32, 40]:
                for code in CODES:
                    for layout in layouts:
                        if layout == "packed" and bits > 32:
                            continue
                        # Three formats a word, so that each meets both layouts.
                        for _ in range(3):
                            turn += 1
                            largest = bits if code == "us" else bits - 1
                            frac = [largest, largest + 3, -2][turn % 3]
                            mode = MODES[turn % len(MODES)]
                            overflow = ["saturate", "wrap"][turn // 2 % 2]
                            fmt, extra = pair_formats[turn % len(pair_formats)]
                            with self.subTest(bits=bits, code=code, layout=layout, frac=frac,
                                              mode=mode, overflow=overflow, format=fmt,
                                              options=extra):
                                self.check_pairs(sample_file, words_file, bits, frac, code,
                                                 mode, overflow, layout, fmt, extra)

    def check_pairs(self, sample_file, words_file, bits, frac, code, mode, overflow, layout, fmt,
                    extra):
        values = samples(bits, frac, code)
        values = values[:len(values) // 2 * 2]
        with open(sample_file, "w") as out:
            # A pair a line, as engineers keep them; any white space would do.
            out.write("".join("%r %r\n" % (values[i], values[i + 1])
                              for i in range(0, len(values), 2)))
        word = ["--bits", str(bits), "--frac", str(frac), "--code", code, "--complex", layout]
        encoded = run(word + ["-m", mode, "--overflow", overflow, "-f", fmt] + extra +
                      ["-o", words_file, sample_file])
        self.assertEqual(encoded.returncode, 0, encoded.stderr)
        order = [o for o in extra if o == "big"] and ["--byte-order", "big"] or []
        word += order
        decoded = run(["--decode", "-i", fmt] + word + [words_file])
        self.assertEqual(decoded.returncode, 0, decoded.stderr)
        lines = decoded.stdout.splitlines()
        self.assertEqual(len(lines), len(values) // 2)
        words = run(["--decode", "-i", fmt] + word + ["-f", "memh", words_file])
        self.assertEqual(words.returncode, 0, words.stderr)
        stored = words.stdout.splitlines()
        for i in range(0, len(values), 2):
            (i_level, i_word, _), (q_level, q_word, _) = (
                quantize(v, bits, frac, code, mode, overflow) for v in values[i:i + 2])
            unit = Fraction(2) ** -frac
            got_i, got_q = lines[i // 2].split(" ")
            where = "pair %r %r" % (values[i], values[i + 1])
            self.assertEqual((Fraction(got_i), Fraction(got_q)), (i_level * unit, q_level * unit),
                             where)
            if layout == "packed":
                self.assertEqual(int(stored[i // 2], 16), i_word << bits | q_word, where)
            else:
                self.assertEqual([int(w, 16) for w in stored[i:i + 2]], [i_word, q_word], where)

    def test_fraction_auto(self):
        cases = [(16, "sm", "round", [0.5, -2.5, 1.0]), (16, "tc", "round", [0.99999]),
                 (16, "tc", "trunc", [0.99999]), (12, "us", "ceil", [3.0001, 0.0]),
                 (24, "ob", "half-odd", [-1.0, 0.25]), (64, "tc", "round", [-123.456, 1e-9]),
                 (8, "sm", "floor", [0.0, -0.0]), (16, "tc", "round", [0.2, -0.1, 0.0036]),
                 (16, "tc", "round", [1e-40, -3e-41]), (8, "tc", "round", [1e6, -2.5e5]),
                 (8, "us", "trunc", [1e30]), (12, "ob", "ceil", [5e-324])]
        for bits, code, mode, values in cases:
            with self.subTest(bits=bits, code=code, mode=mode, values=values):
                # Zeros alone keep the default; otherwise the largest F of
                # -64..128 that fits, -64 when none does.
                want = bits if code == "us" else bits - 1
                if any(values):
                    want = -64
                    for frac in range(128, -65, -1):
                        if not any(quantize(v, bits, frac, code, mode, "saturate")[2]
                                   for v in values):
                            want = frac
                            break
                result = run(["--bits", str(bits), "--code", code, "-m", mode, "--frac",
                              "auto", "-f", "values"],
                             "".join(repr(v) + "\n" for v in values))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("--frac auto: %d fraction bit" % want, result.stderr)
                for text, value in zip(result.stdout.splitlines(), values):
                    level = quantize(value, bits, want, code, mode, "saturate")[0]
                    self.assertEqual(Fraction(text), Fraction(level) / Fraction(2) ** want)


if __name__ == "__main__":
    CONVERT = sys.argv.pop(1)
    unittest.main(verbosity=1)
