# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Exactness against fractions.Fraction: every code, mode and overflow rule,
fraction bits beyond the word and below zero, on the levels, the ties and a
hair either side of each, words and signed levels (the reference is the
round-trip test's, from the definitions alone)."""

from fractions import Fraction

import numpy as np
import pytest

import veltral
from round_trip import BITS, CODES, MODES, quantize, samples


def fractions_for(bits, code):
    """The default, fewer, none, more than the word has and below zero."""
    largest = bits if code == "us" else bits - 1
    return sorted({largest, bits // 2, 0, largest + 3, -2})


@pytest.mark.parametrize("bits", BITS)
@pytest.mark.parametrize("code", CODES)
def test_encode_quantize_and_decode_are_exact(bits, code):
    for frac in fractions_for(bits, code):
        values = samples(bits, frac, code)
        for mode in MODES:
            for overflow in ("saturate", "wrap"):
                w = veltral.Word(bits, frac, code, mode, overflow)
                words = w.encode(values)
                quantized = w.quantize(values)
                decoded = w.decode(words)
                levels = w.levels(values) if w.bits < 64 or code != "us" else None
                assert words.dtype == w.dtype
                if levels is not None:
                    assert np.array_equal(w.from_levels(levels), words)
                for i, value in enumerate(values):
                    level, word, _ = quantize(value, bits, frac, code, mode, overflow)
                    exact = Fraction(level) / Fraction(2) ** frac
                    where = "%r in %s" % (value, w)
                    assert int(words[i]) == word, where
                    if levels is not None:
                        assert int(levels[i]) == level, where
                    # Correctly rounded where the level needs more than 53 bits.
                    assert quantized[i] == float(exact), where
                    assert decoded[i] == float(exact), where
                    if abs(level).bit_length() <= 53:
                        assert Fraction(decoded[i]) == exact, where


@pytest.mark.parametrize("bits", [2, 16, 53, 64])
@pytest.mark.parametrize("code", CODES)
def test_error_names_the_first_value_that_does_not_fit(bits, code):
    frac = fractions_for(bits, code)[-1]
    values = samples(bits, frac, code)
    for mode in MODES:
        w = veltral.Word(bits, frac, code, mode, "error")
        first = next(i for i, v in enumerate(values)
                     if quantize(v, bits, frac, code, mode, "error")[2])
        calls = (w.encode, w.quantize) + ((w.levels,) if bits < 64 or code != "us" else ())
        for call in calls:
            with pytest.raises(OverflowError) as caught:
                call(values)
            assert isinstance(caught.value, veltral.WordOverflowError)
            assert caught.value.index == first
            assert caught.value.value == values[first]
            assert "at index %d does not fit in %d-bit" % (first, bits) in str(caught.value)
        fitting = values[:first]
        assert list(w.encode(fitting)) == [
            quantize(v, bits, frac, code, mode, "error")[1] for v in fitting]


def test_float32_values_are_taken_exactly():
    # 1 + 2^-23 is a float32; its 24-bit tie to the even level must hold.
    w = veltral.Word(bits=24, frac=22, code="tc", mode="convergent")
    x = np.array([1 + 2**-23, -(1 + 3 * 2**-23)], dtype=np.float32)
    assert list(w.encode(x)) == [0x400000, (-(4 * 2**20 + 2)) % 2**24]
    assert list(w.encode(x)) == list(w.encode(x.astype(np.float64)))
